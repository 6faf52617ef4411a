#pragma once
// How the program describes itself when something goes wrong or when the user asks for help:
// the technical text of every error box, the explanation of typical exceptions, the handler
// every unhandled exception reaches, the name=value technical data and the description of the
// X1 stores in use. The members belong to TWoxApplication (woxAplikacja.h); this unit holds
// them with what the windows must fill in.
#include "core/woxTypes.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

class TBazaX1;

// What the diagnostics need of the windows, the browser control and the KSeF area; every
// hook is optional and a missing one gives an empty value.
struct TDiagnostykaHooks {
    // "name (class)" of the control that has the focus; empty without one; may raise.
    std::function<QString()> AktywnaKontrolka;
    std::function<void()> KursorKlepsydra;
    std::function<void()> KursorPrzywroc;
    // The application object of the window library is being destroyed.
    std::function<bool()> AplikacjaNiszczona;
    std::function<QString()> WersjaWebView;
    std::function<bool()> WebViewNowaWersja;
    // Access and login status texts of the production environment of the own company's
    // KSeF profile.
    std::function<QString()> DostepKSEF;
    std::function<QString()> ZalogowanieKSEF;
    // Ends the printer's current document after an interrupted print.
    std::function<void()> ZakonczDrukowanie;
};
extern TDiagnostykaHooks DiagnostykaHooks;

// A processor fault as the system reports it: status code, access kind (0 read, 1 write,
// 8 execution prevention), address of the faulting code and the address accessed.
struct TRekordWyjatku {
    quint32 Kod = 0;
    int Rodzaj = 0;
    quint64 AdresKodu = 0;
    quint64 Adres = 0;
};
inline constexpr quint32 KodNaruszeniaDostepu = 0xC0000005;   // access violation
inline constexpr quint32 KodBleduStrony = 0xC0000006;         // in-page error

// A fault of the processor or the system, with its record when one was taken.
class EExternal : public Exception {
public:
    explicit EExternal(QString message, std::optional<TRekordWyjatku> rekord = std::nullopt)
        : Exception(std::move(message)), Rekord(rekord) {}
    QString ClassName() const override { return QStringLiteral("EExternal"); }
    std::optional<TRekordWyjatku> Rekord;
};

// An exception of the library or the system under the class name the reports use.
class EWyjatekSystemowy : public Exception {
public:
    EWyjatekSystemowy(QString klasa, QString message) : Exception(std::move(message)), klasa_(std::move(klasa)) {}
    QString ClassName() const override { return klasa_; }

private:
    QString klasa_;
};

// The class name reports use for any exception: the program's own class, EOutOfMemory for a
// failed allocation, EListError for an index out of range, EConvertError for a rejected
// argument, EMathError for arithmetic errors, EInOutError for stream failures.
QString KlasaWyjatku(const std::exception& E);
QString KomunikatWyjatku(const std::exception& E);
// The lines explaining a processor fault record.
QStringList WyjasnienieRekordu(const TRekordWyjatku& Rekord);
// The location of an error: module, window, previous window and active control joined with
// "|", empty ones left out.
QString MiejsceBledu(const QString& Modul, const QString& Okienko, const QString& Poprzednie, const QString& Kontrolka);
// Values such as "password=…", "token: …" or "Bearer …" with the secret part hidden.
QString BezSekretow(const QString& Tekst);

// Whether a store file of that size, last written at that moment, is a store in use.
bool BazaWUzyciu(qint64 Rozmiar, TDateTime Zapisano, TDateTime Teraz);
// The description of the stores in use among the given stores (extra files are taken after
// their own store, not from the list).
QString OpisBazX1(const QList<TBazaX1*>& Bazy, TDateTime Teraz);
