/*
 * Ties the medical records to their windows: one registration run fills GabinetHooks with
 * functions that open a window, ask for input or print, and enters the window classes under their
 * names. Code that calls a hook needs no knowledge of the window class behind it. The input hooks
 * take the caller's variables as starting values and change them only when the box was confirmed.
 * The remaining functions build and read small widgets; each widget created here belongs to the
 * parent passed in, which deletes it.
 */
#include "modules/medical/ui/woxGabinetOkna.h"

#include "core/woxStringList.h"
#include "modules/medical/ui/TeGabinet_Dokumenty.h"
#include "modules/medical/ui/TeGabinet_Skierowanie.h"
#include "modules/medical/ui/TeGabinet_Wzorce.h"
#include "modules/medical/ui/TePacjenci.h"
#include "modules/medical/ui/TePacjenci_Wybierz.h"
#include "modules/medical/ui/TePacjent.h"
#include "modules/medical/ui/TeRecepta.h"
#include "modules/medical/ui/TeRecepty.h"
#include "modules/medical/ui/TeWizyta.h"
#include "modules/medical/ui/TeWizyta_Umawianie.h"
#include "modules/medical/ui/TeWizyty.h"
#include "modules/medical/ui/woxGabinetWydruk.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "printing/ui/woxWydruk.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxSlowniki.h"
#include "ui/woxEdit.h"
#include "ui/woxForm.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxLabel.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>

void ZarejestrujGabinetOkna()
{
    ZarejestrujGabinet();
    GabinetHooks.OknoPacjenta = [](TPacjent& p) { return TePacjent::Pokaz(p); };
    GabinetHooks.WybierzPacjenta = [] { return TePacjenci_Wybierz::Wybierz(); };
    GabinetHooks.OknoWizyty = [](TWizyta& w) { return TeWizyta::Pokaz(w); };
    // The hook is given the base type, so the cast decides: an object that is not a TSkierowanie
    // opens no window and gives false, the same answer as a failed Pokaz.
    GabinetHooks.OknoSkierowania = [](TWoxBaseObject& o) {
        auto* s = dynamic_cast<TSkierowanie*>(&o);
        return s && TeGabinet_Skierowanie::Pokaz(*s);
    };
    GabinetHooks.OknoRecepty = [](TRecepta& r) { return TeRecepta::Pokaz(r); };
    GabinetHooks.OknoUmawiania = [](TPacjent* p, TWizyta* w) { return TeWizyta_Umawianie::Pokaz(p, w); };
    GabinetHooks.DrukujTekst = [](const QString& tytul, const QString& tekst) { return DrukujTekst(tytul, tekst); };
    GabinetHooks.DrukujWizyte = [](TWizyta& w) { return DrukujWizyteZObrazkami(w); };
    GabinetHooks.DrukujRecepte = [](TRecepta& r) { return DrukujRecepteNaFormularzu(r); };
    // tekst is both the text first shown and the result. It is assigned only when wynik.ok is set,
    // so a cancelled box leaves the caller's text as it was.
    GabinetHooks.PodajTekst = [](const QString& tytul, const QString& pytanie, QString& tekst) {
        TwoxFlexInputBoxResult wynik;
        woxInputBox(tytul, pytanie, tekst, QString(), QString(), QString(), QString(), QString(), 0, QString(), Currency(),
                    QString(), false, QString(), false, QString(), false, wynik);
        if (wynik.ok)
            tekst = wynik.text1;
        return wynik.ok;
    };
    GabinetHooks.EdytujPozycje = [](const QString& tytul, const QString& etykietaDaty, QString& nazwa, QString& uwagi,
                                    QString& wykonujacy, bool& wykonane, TDateTime& data) {
        // The box is filled by position and read back the same way: text1 is nazwa, text2 uwagi,
        // text3 wykonujacy, check1 wykonane and date1 data. Moving an argument of the call means
        // changing the matching read below.
        TwoxFlexInputBoxResult wynik;
        woxInputBox(tytul, QStringLiteral("Nazwa"), nazwa, QStringLiteral("Uwagi"), uwagi, QStringLiteral("Wykonujący"),
                    wykonujacy, etykietaDaty, data, QString(), Currency(), QStringLiteral("Wykonano"), wykonane, QString(),
                    false, QString(), false, wynik);
        // Leaving before the first assignment keeps all five values of the caller unchanged on
        // cancel, never a partly edited item.
        if (!wynik.ok)
            return false;
        nazwa = wynik.text1;
        uwagi = wynik.text2;
        wykonujacy = wynik.text3;
        wykonane = wynik.check1;
        data = wynik.date1;
        return true;
    };
    // The text is the key of the window class, so each one has to stay equal to the name other
    // code asks for; the compiler does not check it.
    ZarejestrujOkno(QStringLiteral("TeRecepty"), FormClassOf<TeRecepty>());
    ZarejestrujOkno(QStringLiteral("TeRecepta"), FormClassOf<TeRecepta>());
    ZarejestrujOkno(QStringLiteral("TeWizyta_Umawianie"), FormClassOf<TeWizyta_Umawianie>());
    ZarejestrujOkno(QStringLiteral("TePacjenci"), FormClassOf<TePacjenci>());
    ZarejestrujOkno(QStringLiteral("TePacjent"), FormClassOf<TePacjent>());
    ZarejestrujOkno(QStringLiteral("TePacjenci_Wybierz"), FormClassOf<TePacjenci_Wybierz>());
    ZarejestrujOkno(QStringLiteral("TeWizyty"), FormClassOf<TeWizyty>());
    ZarejestrujOkno(QStringLiteral("TeWizyta"), FormClassOf<TeWizyta>());
    ZarejestrujOkno(QStringLiteral("TeGabinet_Dokumenty"), FormClassOf<TeGabinet_Dokumenty>());
    ZarejestrujOkno(QStringLiteral("TeGabinet_Skierowanie"), FormClassOf<TeGabinet_Skierowanie>());
    ZarejestrujOkno(QStringLiteral("TeGabinet_Wzorce"), FormClassOf<TeGabinet_Wzorce>());
}

void OpisPacjentaHTML(TPacjent* pacjent, TWoxLabel* label, bool zUwagami, QString& tekst)
{
    // The text is set before the label is looked at, so a caller without a label still gets it.
    // The call goes to the two-argument overload that returns the text, not back to this function.
    tekst = OpisPacjentaHTML(pacjent, zUwagami);
    if (!label)
        return;
    if (!pacjent) {
        label->setVisible(false);
        return;
    }
    label->SetCaptionAndGlyph(tekst, GlyphPacjenta(pacjent));
    label->setVisible(true);
}

QPushButton* LinkGabinetu(QWidget* rodzic, const QString& napis, const QString& nazwa, std::function<void()> akcja)
{
    auto* b = new QPushButton(napis, rodzic);
    b->setObjectName(nazwa);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // rodzic is the context of the connection, so the action is not run after that window is
    // destroyed. An empty akcja leaves the button visible with nothing connected to its click.
    if (akcja)
        QObject::connect(b, &QPushButton::clicked, rodzic, [akcja] { RunHandler(akcja); });
    return b;
}

namespace {
template <class Pole>
Pole* gabPole(QWidget* okno, const char* nazwa)
{
    auto* p = new Pole(okno);
    p->setObjectName(QString::fromLatin1(nazwa));
    return p;
}
} // namespace

TwoxEdit* PoleGabinetu(QWidget* okno, const char* nazwa) { return gabPole<TwoxEdit>(okno, nazwa); }
QPlainTextEdit* NotatkaGabinetu(QWidget* okno, const char* nazwa) { return gabPole<QPlainTextEdit>(okno, nazwa); }
TwoxDateEdit* DataGabinetu(QWidget* okno, const char* nazwa) { return gabPole<TwoxDateEdit>(okno, nazwa); }
TwoxCalcEdit* KwotaGabinetu(QWidget* okno, const char* nazwa) { return gabPole<TwoxCalcEdit>(okno, nazwa); }

QCheckBox* FlagaGabinetu(QWidget* okno, const QString& napis, const char* nazwa)
{
    auto* c = new QCheckBox(napis, okno);
    c->setObjectName(QString::fromLatin1(nazwa));
    return c;
}

void ZakladkiLiterPacjentow(QTabBar* ts)
{
    // For an empty bar this gives 26 tabs: "*" at 0, "A" at 1, "W" at 23, "Y" at 24 and "Z" at 25.
    // Because of the gap at "X" a letter cannot be worked out from the index, so LiteraZakladki
    // reads the tab's text.
    ts->addTab(QStringLiteral("*"));
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'X')
            ts->addTab(QString(QLatin1Char(c)));
    ts->setCurrentIndex(0);
}

QString LiteraZakladki(const QTabBar* ts)
{
    // With no current tab the index is -1 and Qt returns an empty text, which gives the same
    // result as "*".
    const QString t = ts->tabText(ts->currentIndex());
    return t == QLatin1String("*") ? QString() : t;
}

void DodajDoSlownikaGabinetu(const QString& slownik, const QString& tekst)
{
    // Blank text and a dictionary that is not found are both passed over silently; what is stored
    // has no spaces at its ends.
    if (!tekst.trimmed().isEmpty())
        if (TSlownik* s = SlownikGabinetu(slownik))
            DodajDoSlownika(s, tekst.trimmed());
}

void PokazOknoPacjenta(QWidget* okno)
{
    // A null pointer or a widget of another type gives null here, and nothing is shown.
    auto* forma = qobject_cast<TwoxForm*>(okno);
    if (!forma)
        return;
    // An available area of 1920 by 1040 gives a window of 960 by 520. Without a primary screen the
    // window keeps its own size.
    if (QScreen* ekran = QGuiApplication::primaryScreen())
        forma->resize(ekran->availableGeometry().width() / 2, ekran->availableGeometry().height() / 2);
    forma->exec();
}
