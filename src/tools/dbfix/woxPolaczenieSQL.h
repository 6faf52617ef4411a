#pragma once
// One named Qt SQL connection to a SQLite file or a server database, removed again when it
// goes; the tool opens its own connections so that nothing else holds the file it works on.
#include "store/defBaza.h"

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
    // Opens a database on a server; the password is the stored one when cs carries none.
    // Raises Exception with a Polish reason (never the password).
    void OtworzSerwer(const TConnectionString& cs);
    void Zamknij();
    bool Otwarte() const;

    QSqlDatabase& Db() { return db_; }
    const QSqlDatabase& Db() const { return db_; }
    QString Plik() const { return plik_; }
    bool NaSerwerze() const { return naSerwerze_; }

private:
    void otworz(const QString& Path, const QString& Options);

    QString nazwa_;
    QString plik_;
    bool naSerwerze_ = false;
    QSqlDatabase db_;
};
