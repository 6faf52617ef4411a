#pragma once
// The scheduler: dated entries of the user's day (meetings, calls, tasks, reminders) with a
// time, a duration, who, what and where, an amount, status marks and a repetition rule; the
// lists of a day or a period that take in the dated records of the other trades (legal cases,
// service and repair orders, medical visits), and the iCalendar file of the marked entries.
#include "store/WoxGenericList.h"

#include <QString>
#include <functional>

class TBazaX1;
class TTerminarz;
class TWoxList;

constexpr quint16 TerminarzClassId = 4053;
constexpr int BazaTerminarzaNumer = 3;

// The entry window (filled at start); True when it closed with OK.
struct TTerminarzHooks {
    std::function<bool(TTerminarz& wpis)> OknoZdarzenia;
};
extern TTerminarzHooks TerminarzHooks;

// The repetition rules of JakPowtarzac.
enum TJakPowtarzac : int {
    jpNiePowtarzaj = 0,
    jpCodziennie = 1,
    jpDniRobocze = 2,
    jpSoboty = 3,
    jpWeekendyISwieta = 4,
    jpNiedzieleISwieta = 5,
    jpCoTydzien = 6,
};
constexpr int LiczbaRegulPowtarzania = 7;
// The list text of a rule; empty outside 0..6.
QString TekstRegulyPowtarzania(int regula);

class T_Terminarz : public TwoxGenericItem {
    WOX_CLASS(T_Terminarz, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
#define WOX_TERM_S(N, I) \
    QString N() const { return GetString(I); } \
    void Set##N(const QString& v) { SetString(I, v); }
#define WOX_TERM_D(N, I) \
    TDateTime N() const { return GetDateTime(I); } \
    void Set##N(TDateTime v) { SetDateTime(I, v); }
#define WOX_TERM_I(N, I) \
    qint32 N() const { return GetInteger(I); } \
    void Set##N(qint32 v) { SetInteger(I, v); }
#define WOX_TERM_B(N, I) \
    bool N() const { return GetBoolean1(I); } \
    void Set##N(bool v) { SetBoolean1(I, v); }
    WOX_TERM_S(Co, 0)
    WOX_TERM_S(Kto, 1)
    WOX_TERM_S(Email, 2)
    WOX_TERM_S(WWW, 3)
    WOX_TERM_S(Telefon, 4)
    WOX_TERM_S(Gdzie, 6)
    WOX_TERM_S(Komentarz, 7)
    WOX_TERM_S(Kategoria, 9)
    WOX_TERM_D(Data, 0)
    WOX_TERM_D(CzasTrwania, 1)
    WOX_TERM_D(DataWpisu, 2)
    WOX_TERM_D(PowtarzajDo, 3)
    WOX_TERM_I(DzienTygodnia, 1)
    WOX_TERM_I(JakPowtarzac, 4)
    WOX_TERM_B(Wazne, 0)
    WOX_TERM_B(Zrobione, 1)
    WOX_TERM_B(Powtarzanie, 2)
    WOX_TERM_B(Przypomnij, 3)
    WOX_TERM_B(Pilne, 4)
    WOX_TERM_B(Automatyczne, 5)
    WOX_TERM_B(_Eksport, 6)
#undef WOX_TERM_S
#undef WOX_TERM_D
#undef WOX_TERM_I
#undef WOX_TERM_B
    Currency Kwota() const { return GetCurrency(0); }
    void SetKwota(Currency v) { SetCurrency(0, v); }
};

class TTerminarz : public T_Terminarz {
    WOX_CLASS(TTerminarz, T_Terminarz)
public:
    // Dated today without a time, entered now.
    explicit TTerminarz(int mode = 0, TwoxSimpleObject* owner = nullptr);
    // An entry starting at kiedy (mode 0 for the lists, 1 with a legal case as the owner).
    static TTerminarz* CreateNaDzien(int mode, TDateTime kiedy, TwoxSimpleObject* owner);

    // 5 important and urgent, 4 urgent, 3 important, else 1.
    int Priorytet() const;
    // Data + CzasTrwania; 0 without a start.
    TDateTime Zakonczenie() const;
    // "hh:mm" or "hh:mm do hh:mm"; empty without a time and a duration.
    QString TekstGodzin() const;
    // The mini-HTML marks put before an entry's text.
    QString ZnacznikiHTML() const;
    // The VEVENT of the entry, lines ended by CR LF; stamp is the moment of writing.
    virtual QString TekstICal(TDateTime stamp) const;

    // Whether a repeating entry falls on the whole day dzien.
    static bool WypadaW(const TTerminarz& wpis, TDateTime dzien);
    // By Data, then by DataWpisu, ascending (others after entries).
    static int PorownajTerminy(T_WoxBaseObject* a, T_WoxBaseObject* b);
    // The entries of a day (dzien 0: every entry) added to lista, with the others' dated
    // records when zInnymi; answers the number of objects in the list.
    static int WpisyDnia(TWoxList* lista, bool tylkoPrzypomnienia, bool bezZrobionych, const QString& filtr,
                         bool najpierwWyczysc, bool zInnymi, TDateTime dzien);
    // The entries of the days od..doDnia, sorted; the others by the setting that shows them.
    static int WpisyOkresu(TWoxList* lista, bool tylkoPrzypomnienia, const QString& filtr, TDateTime od,
                           TDateTime doDnia);
    // The marked entries of lista into an iCalendar file (no name: asked for on the desktop).
    // The two refusals stop with their message; answers the number written.
    static int EksportujICal(const QString& plik, TWoxList* lista);
    // The whole iCalendar text of the marked entries of lista; ile gets their number.
    static QString TekstKalendarza(TWoxList* lista, TDateTime stamp, int& ile);

    TIndeks* BuildIndeks() override;
    QString GetZnacznikText() const override;
    QString GetNazwaObiektu() override;
    bool EdytujProsto() override;
};

// An RFC 5545 text value: backslash, ";" and "," escaped, line breaks as "\n".
QString TekstICalEscaped(const QString& tekst);
// The content line folded at 75 octets of UTF-8 (continuations start with a blank).
QString ZawinLinieICal(const QString& linia);

TBazaX1* BazaTerminarza();
// The class and the scheduler's store (once).
void ZarejestrujTerminarz();
