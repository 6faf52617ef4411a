/*
 * Paints KSeF states onto existing controls: a certificate verdict on a memo, access to an
 * environment and the sender program's state on labels, a palette colour on a widget. The state
 * comes from the arguments or from TProfilKSEF, and nothing is kept between calls except the
 * colour number, which UstawKolorVelto leaves on the widget for KolorVelto. A null control is
 * accepted throughout.
 */
#include "ksef/client/ui/ksefPokaz.h"

#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxColor.h"
#include "ui/woxEdit.h"
#include "ui/woxMemo.h"

#include <QPalette>
#include <QVariant>
#include <cmath>

void PokazWynikSprawdzenia(const TwoxCertOK& Wynik, T_woxMemo* Memo)
{
    if (!Memo)
        return;
    Memo->setPlainText(TsgcX509CertificateHelper::TekstWynikuSprawdzenia(Wynik));
    Memo->SetColor(WoxColorToColor(Wynik.OK ? cZielony_jasniejszy_Velto : cZolty_Velto));
    Memo->SetLabelGlyph(Wynik.OK ? b_OK : b_Uwaga);
}

void PokazStatusKSEF(const TProfilKSEF* Profil, int Srodowisko, T_woxLabel* Label)
{
    if (!Label)
        return;
    TStatusPolaczeniaProfiluKSEF s;
    if (Profil)
        Profil->GetTokeny(Srodowisko, s);
    Label->setEnabled(true);
    if (!Profil) {
        Label->SetCaption(QStringLiteral("brak profilu"));
        Label->SetParentColor(false);
        Label->SetwoxColor(cZolty_Velto);
        Label->SetwoxFontColor(cCzarny_Velto);
        Label->SetGlyph(TProfilKSEF::GlifSrodowiska(Srodowisko));
        return;
    }
    // Each state starts from the parent's look: a label that was yellow does not stay so.
    Label->setPalette(Label->parentWidget() ? Label->parentWidget()->palette() : QPalette());
    Label->SetParentColor(true);
    if (s.accOK) {
        // Date differences are in days, hence 1440 minutes; 0.02 of a day left is 28.8 and shows
        // as 28, so the label does not promise more than remains.
        Label->SetCaption(JoinScalarValues({QStringLiteral("dostęp"), qint64(std::floor((s.accDo - Now()) * 1440)),
                                            QStringLiteral("min.")}));
        Label->SetwoxFontColor(TProfilKSEF::KolorSrodowiska(Srodowisko));
        Label->SetGlyph(TProfilKSEF::GlifApi(Srodowisko));
    } else if (s.Zalogowany) {
        Label->SetCaption(QStringLiteral("odśwież"));
        Label->SetGlyph(TProfilKSEF::GlifApi(Srodowisko));
    } else {
        Label->SetCaption(QStringLiteral("zaloguj"));
        Label->SetParentColor(false);
        Label->SetwoxColor(cZolty_Velto);
        Label->SetwoxFontColor(cCzarny_Velto);
        Label->SetGlyph(TProfilKSEF::GlifSrodowiska(Srodowisko));
    }
}

void PokazStanProgramuWoxKSEF(T_woxLabel* Label)
{
    if (!Label)
        return;
    TStatusProgramuWoxKSEF s;
    TProfilKSEF::StatusProgramuWoxKSEF(s);
    // The order matters: a missing program hides the other two states, and Okno counts only for a
    // running one.
    Label->SetGlyph(!s.JestProgram ? b_Zamknij : !s.Uruchomiony ? b_Play_Play : s.Okno != 0 ? b_Komp : b_Help);
    Label->setEnabled(s.JestProgram);
}

void UstawKolorVelto(QWidget* w, TwoxColor Kolor)
{
    if (!w)
        return;
    // Stored before the branch below, so that KolorVelto can read it back for both kinds of
    // widget.
    w->setProperty("kolorVelto", int(Kolor));
    // The program's edit paints its own background (grey while read-only): the colour goes
    // there, or it would never be seen; the yellow of a missing file too.
    if (auto* e = qobject_cast<T_woxEdit*>(w)) {
        e->SetSzaryReadOnly(false);
        e->SetKolorStanu(WoxColorToColor(Kolor));
        return;
    }
    QPalette p = w->palette();
    const QColor c = ToQColor(WoxColorToColor(Kolor));
    // Text fields paint Base and plain widgets Window, so both roles are set; a plain widget also
    // needs autoFillBackground to show it.
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

TwoxColor KolorVelto(const QWidget* w)
{
    return w ? TwoxColor(w->property("kolorVelto").toInt()) : c_Nieznany;
}
