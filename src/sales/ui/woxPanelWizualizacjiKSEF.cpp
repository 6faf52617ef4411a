/*
 * Shows one KSeF invoice either in an embedded visualisation or, when none can be made, as a text
 * label. Pokaz asks utworzWizualizacje for the widget, which is created through the hook on first
 * need and then reused; Ukryj hides whichever of the two is up. Both sit in the same layout and
 * start hidden, so a new panel is blank.
 */
#include "sales/ui/woxPanelWizualizacjiKSEF.h"

#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "registers/algoKSEF.h"

#include <QLabel>
#include <QVBoxLayout>

TWizualizacjaKSEFHooks WizualizacjaKSEFHooks;

QString OpisBrakuWizualizacjiKSEF(const TMetadaneFaktury& m)
{
    QString s = QStringLiteral("Wizualizacja faktury KSEF nie jest dostępna w tej wersji programu.");
    const QString link = TNumerKSEF::LinkWeryfikacyjny(m.NipSprzedawcy, m.DataWystawienia, m.SkrotFaktury);
    // Without a number the text ends here, so neither the date nor the link is given, even if a
    // link could be built.
    if (m.NumerKSEF.isEmpty()) {
        s += QStringLiteral("\n\nFaktura nie ma jeszcze numeru KSEF.");
        return s;
    }
    s += QStringLiteral("\n\n") + JoinScalarValues({QStringLiteral("Numer KSEF:"), m.NumerKSEF});
    // A date of 0 means not set, and its line is left out.
    if (m.DataNumeruKSEF != 0)
        s += u'\n' + JoinScalarValues({QStringLiteral("Nadany:"), DateTimeText(0, m.DataNumeruKSEF)});
    if (!link.isEmpty())
        s += QStringLiteral("\nLink do weryfikacji faktury w KSEF:\n") + link;
    return s;
}

TPanelWizualizacjiKSEF::TPanelWizualizacjiKSEF(QWidget* rodzic) : QWidget(rodzic)
{
    setObjectName(QStringLiteral("pWiz"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    lbOpis = new QLabel(this);
    lbOpis->setObjectName(QStringLiteral("lbWizualizacja"));
    lbOpis->setWordWrap(true);
    lbOpis->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lbOpis->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbOpis->hide();
    l->addWidget(lbOpis, 1);
}

bool TPanelWizualizacjiKSEF::MaWizualizacje() const
{
    // True as soon as the hook is set, before the first invoice has caused the widget to be made.
    return wiz_ || WizualizacjaKSEFHooks.UtworzWPanelu;
}

TWizualizacjaKSEFWPanelu* TPanelWizualizacjiKSEF::utworzWizualizacje()
{
    // Gives back the existing widget, or nullptr without a hook. Nothing records a failed attempt,
    // so the next Pokaz tries again.
    if (wiz_ || !WizualizacjaKSEFHooks.UtworzWPanelu)
        return wiz_;
    wiz_ = WizualizacjaKSEFHooks.UtworzWPanelu(this);
    if (wiz_) {
        // above the description, in the place it had when the panel made it at once
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, wiz_);
        wiz_->hide();
    }
    return wiz_;
}

void TPanelWizualizacjiKSEF::Pokaz(const QByteArray& xml, const TMetadaneFaktury& metadane)
{
    // Set in both cases: Pokazana also reports true when only the description is shown.
    pokazana_ = true;
    if (utworzWizualizacje()) {
        wiz_->UstawFakture(xml, metadane);
        wiz_->show();
        return;
    }
    lbOpis->setText(OpisBrakuWizualizacjiKSEF(metadane));
    lbOpis->show();
}

void TPanelWizualizacjiKSEF::Ukryj()
{
    pokazana_ = false;
    if (wiz_)
        wiz_->hide();
    lbOpis->hide();
}
