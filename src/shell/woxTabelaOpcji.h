#pragma once
// The rows of table "opcje" as the settings object reaches them: one small interface, so that
// the settings object does not care who owns the database connection. The data module hands
// out the table of the open identity; TTabelaOpcjiSql works on any Qt SQL connection that
// holds the table.
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// One row: a null QVariant is SQL NULL.
struct TWartoscOpcji {
    QVariant Bool;
    QVariant Integer;
    QVariant String;
};

class TTabelaOpcji {
public:
    virtual ~TTabelaOpcji() = default;
    virtual bool Otwarta() const = 0;
    // The row stored under a key, or nothing.
    virtual std::optional<TWartoscOpcji> Czytaj(const QString& Klucz) = 0;
    // Appends the row of a key; Retro tells that the value came from an older place.
    virtual bool Dodaj(const QString& Klucz, const TWartoscOpcji& Wiersz, bool Retro) = 0;
    // Sets one column ("_bool", "_integer" or "_string") of the key's row.
    virtual bool Zmien(const QString& Klucz, const QString& Kolumna, const QVariant& Wartosc) = 0;
};

// The table of the open identity's database; nullptr while there is no data module.
extern std::function<TTabelaOpcji*()> TabelaOpcjiHook;

// Table "opcje" over a named Qt SQL connection; every value is bound. Each post stamps the
// row with the time and this installation's identifier.
class TTabelaOpcjiSql : public TTabelaOpcji {
public:
    explicit TTabelaOpcjiSql(QString Polaczenie) : polaczenie_(std::move(Polaczenie)) {}
    bool Otwarta() const override;
    std::optional<TWartoscOpcji> Czytaj(const QString& Klucz) override;
    bool Dodaj(const QString& Klucz, const TWartoscOpcji& Wiersz, bool Retro) override;
    bool Zmien(const QString& Klucz, const QString& Kolumna, const QVariant& Wartosc) override;

private:
    QString polaczenie_;
};

// Table "opcje" of the open identity's data module.
class TTabelaOpcjiDm : public TTabelaOpcji {
public:
    bool Otwarta() const override;
    std::optional<TWartoscOpcji> Czytaj(const QString& Klucz) override;
    bool Dodaj(const QString& Klucz, const TWartoscOpcji& Wiersz, bool Retro) override;
    bool Zmien(const QString& Klucz, const QString& Kolumna, const QVariant& Wartosc) override;
};
