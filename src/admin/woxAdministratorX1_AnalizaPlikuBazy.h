#pragma once
// The analysis and rebuild of one X1 store file without its window: the markers found in the
// file, every stored version of one GUID as text, the summaries before and after a rebuild,
// and the rebuild itself, which writes a clean file of the newest versions and puts it in
// place of the analysed one with the original kept in a ZIP archive.
//
//     TOdbudowaX1 o(plik, Now());
//     o.Analizuj(true); o.Zapisz(); ...; o.Zastap();   // or o.Odrzuc()
#include "core/woxBaseObject.h"
#include "core/woxZnacznik.h"
#include "store/woxPlikX1.h"

#include <QString>
#include <QStringList>

class TBazaX1;

// One marker of the analysed file, a copy held by the window's list.
class TZnacznikInfo : public TWoxBaseObject {
    WOX_CLASS(TZnacznikInfo, TWoxBaseObject)
public:
    explicit TZnacznikInfo(int mode = 2, TwoxSimpleObject* owner = nullptr);
    static TZnacznikInfo* CreateZ(int mode, const TZnacznik& marker, TwoxSimpleObject* owner = nullptr);
    // Same GUID text, class id, version and stamp.
    bool Zgodny(const TZnacznik& marker) const;
    TZnacznik Z;
};

// The analysis flags of the window's check boxes.
int FlagiAnalizyX1(bool objects, bool verify, bool deleted, bool allVersions);
// Every stored version: the current and the redundant markers in file order.
TZnacznikArray WszystkieWersje(const TBazaX1Info& info);
// The current markers whose GUID text contains the filter (case-sensitive); all for none.
TZnacznikArray ZnacznikiWgFiltra(const TZnacznikArray& markers, const QString& filter);

// "1 dzień, 2 godziny, 0 minut, 5 sekund": whole days only when there are any.
QString CzasMiedzyZnacznikami(TDateTime span);
// The occurrences of one GUID among Markers (file order): a separator line where more than a
// second passed or the version changed, one line per stored version read from the file.
QStringList WystapieniaGUID(const QString& fileName, const TZnacznikArray& markers, const QString& guid);
// "Pokaż ten obiekt": the stored version of the marker as an object (the caller frees it);
// throws with the Polish reason when the marker is gone, unreadable or of an unknown class.
T_WoxBaseObject* ObiektZnacznikaZPliku(const QString& fileName, const TBazaX1Info& info, const TZnacznik& marker);

// The rebuilt file: the analysed one + "-" + 14 digits of the time + ".wox".
QString NazwaOdbudowanegoPliku(const QString& fileName, TDateTime now);
QString PodsumowanieOdbudowy(const TBazaX1Info& info, bool before);

class TOdbudowaX1 {
public:
    TOdbudowaX1(const QString& fileName, TDateTime now);
    ~TOdbudowaX1();
    TOdbudowaX1(const TOdbudowaX1&) = delete;
    TOdbudowaX1& operator=(const TOdbudowaX1&) = delete;

    QString Plik() const { return plik_; }
    QString PlikNowy() const { return nowy_; }
    QString Archiwum() const { return nowy_ + QStringLiteral(".zip"); }
    const TBazaX1Info& Przed() const { return przed_; }
    const TBazaX1Info& Po() const { return po_; }

    // Step 3: the analysed file with its objects.
    bool Analizuj(bool verify);
    // Step 6: the new file of the newest versions, then its own analysis (step 7).
    bool Zapisz();
    QString PytanieOK() const;
    // Step 9, done safely: refused while another workstation has the identity open; the store
    // the program holds for the file is released, the original packed, the new file renamed
    // over it in one step, and the store read anew. Throws with the Polish reason.
    void Zastap();
    // Step 10: the rebuilt file deleted.
    void Odrzuc();

private:
    QString plik_, nowy_;
    TBazaX1Info przed_, po_;
    TBazaX1* baza_ = nullptr;
};

// The store of the global list whose file is FileName; nullptr when none.
TBazaX1* BazaPliku(const QString& fileName);
