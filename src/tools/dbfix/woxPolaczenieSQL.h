#pragma once
// One named Qt SQL connection to a SQLite file, removed again when it goes; the tool opens
// its own connections so that nothing else holds the file it works on.
#include <QSqlDatabase>
#include <QString>

class TPolaczenieNarzedzia {
public:
    TPolaczenieNarzedzia();
    ~TPolaczenieNarzedzia();
    TPolaczenieNarzedzia(const TPolaczenieNarzedzia&) = delete;
    TPolaczenieNarzedzia& operator=(const TPolaczenieNarzedzia&) = delete;

    // Opens Path; a missing file is never made here. Raises Exception with the engine's text.
    void Otworz(const QString& Path, bool ReadOnly);
    // Opens Path, creating the file (for the tool's own new files).
    void Utworz(const QString& Path);
    void Zamknij();
    bool Otwarte() const;

    QSqlDatabase& Db() { return db_; }
    const QSqlDatabase& Db() const { return db_; }
    QString Plik() const { return plik_; }

private:
    void otworz(const QString& Path, const QString& Options);

    QString nazwa_;
    QString plik_;
    QSqlDatabase db_;
};
