#pragma once
// Attachments of a record: links to files on disk, one path a line of its text property
// "Zalaczniki". The window shows them as an HTML page (small files inline, larger ones from a
// temporary copy), adds and removes links and opens files. Paths are escaped in the page, and
// the page's "show:" and "delete:" links act only on paths that stand in the record's own list,
// so a crafted name cannot make the program open or forget anything else.
//
//     TeZalaczniki::Pokaz(&record);
#include "ui/woxForm.h"

#include <QMap>
#include <QStringList>
#include <QUrl>

class QPushButton;
class TWoxBaseObject;
class TwoxEdge;

// Files below this size are put into the page itself.
constexpr qint64 ZalacznikiProgOsadzenia = 51200;

// -1 without a text property "Zalaczniki", else its line count.
int IleZalacznikow(const TWoxBaseObject* Obj);
QStringList ZalacznikiObiektu(const TWoxBaseObject* Obj);
void UstawZalaczniki(TWoxBaseObject* Obj, const QStringList& Sciezki);

enum class TAkcjaZalacznika { Inna, Usun, Pokaz, Dodaj };
struct TLinkZalacznika {
    TAkcjaZalacznika Akcja = TAkcjaZalacznika::Inna;
    QString Sciezka;
};
// What a link of the page asks for; the path is percent-decoded.
TLinkZalacznika RozpoznajLinkZalacznika(const QUrl& Url);
// A link's path is acted on only when it is one of the object's attachments.
bool ZalacznikNaLiscie(const QStringList& Lista, const QString& Sciezka);

// Builds the page for the paths. Kopie maps a large file's path to its temporary copy (made in
// FolderKopii when missing); Ile and Suma get the count and total size of the existing files.
struct TStronaZalacznikow {
    QString Html;
    int Ile = 0;
    qint64 Suma = 0;
};
TStronaZalacznikow StronaZalacznikow(const TWoxBaseObject* Obj, const QStringList& Sciezki, QMap<QString, QString>& Kopie,
                                     const QString& FolderKopii);

class TeZalaczniki : public TwoxForm {
    Q_OBJECT
public:
    explicit TeZalaczniki(QWidget* owner = nullptr);
    ~TeZalaczniki() override;

    static bool Pokaz(TWoxBaseObject* Obj);

    void UstawObiekt(TWoxBaseObject* Obj) { obj_ = Obj; }
    // Writes the page; navigates when the browser is active.
    void Zbuduj();
    // A link of the page; true when the window took it (the browser must not navigate).
    bool Link(const QUrl& Url);
    void DodajPlik(const QString& Plik);
    void DodajZalacznik();
    // Removes every line equal to the path (after the question) and its temporary copy.
    void UsunLacze(const QString& Sciezka, bool Zapytaj);
    QString PlikStrony() const;
    const QMap<QString, QString>& Kopie() const { return kopie_; }

    // Opens a file with the desktop's program; tests put a recorder here.
    static std::function<void(const QString&)> OtworzPlik;

    TwoxEdge* edge = nullptr;
    QPushButton* bOdswiez = nullptr;
    QPushButton* bWydruk = nullptr;
    QPushButton* bDodaj = nullptr;

private:
    void edgeGotowy();
    TWoxBaseObject* obj_ = nullptr;
    QMap<QString, QString> kopie_;
};
