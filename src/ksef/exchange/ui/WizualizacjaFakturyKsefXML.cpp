/*
 * Shows an invoice as an HTML page made by a selectable transformation, in a window or inside a
 * panel. SetFaktura, SetNumerDataLink and WybierzTransformate store their value and call Renderuj,
 * the one place that draws. If the browser control is not running yet, Renderuj only starts it,
 * and edgeActive calls Renderuj again once it is. The setters can therefore come in any order and
 * before the window is shown. The link actions for printing, PDF, XML and confirmation use the
 * stored invoice and record, and an EAbort ends such an action quietly.
 */
#include "ksef/exchange/ui/WizualizacjaFakturyKsefXML.h"

#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxJoin.h"
#include "ksef/exchange/ui/WeryfikacjaFakturyKSEF.h"
#include "ksef/exchange/ui/XML.h"
#include "ksef/model/ksefSchema.h"
#include "ui/web/woxEdge.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString kCrlfWizualizacji = QStringLiteral("\r\n");

// The page in the browser control.
class WidokEdge : public TWidokStronyKSEF {
public:
    // The control is borrowed, not owned. Renderuj makes this adapter on its stack for one
    // Wyswietl call, so a transformation must not keep the pointer to it.
    explicit WidokEdge(TwoxEdge* e) : e_(e) {}
    bool Aktywny() const override { return e_ && e_->Active(); }
    void UstawCSS(const QString& Css) override { e_->SetCSS(Css); }
    void UstawBody(const QString& Html) override { e_->SetBody(Html); }

private:
    TwoxEdge* e_;
};

// The text lands in rich text unescaped, so pass literals without markup characters.
QLabel* linkWizualizacji(QWidget* parent, const QString& text, const char* name)
{
    auto* l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

TeWizualizacjaFakturyKsefXML::TeWizualizacjaFakturyKsefXML(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("eWizualizacjaFakturyKsefXML"));
    setWindowTitle(QStringLiteral("Wizualizacja faktury KSEF"));
    resize(900, 760);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    lbTransformata = linkWizualizacji(this, QStringLiteral("Transformata"), "lbTransformata");
    lbZapiszPDF = linkWizualizacji(this, QStringLiteral("Zapisz PDF"), "lbZapiszPDF");
    lbDrukuj = linkWizualizacji(this, QStringLiteral("Drukuj"), "lbDrukuj");
    lbXML = linkWizualizacji(this, QStringLiteral("XML"), "lbXML");
    lbPotwierdzenie = linkWizualizacji(this, QStringLiteral("Potwierdzenie transakcji"), "lbPotwierdzenie");
    // The confirmation link is left out here and added after the stretch, which pushes it to the
    // right edge.
    for (QLabel* l : {lbTransformata, lbZapiszPDF, lbDrukuj, lbXML})
        bar->addWidget(l);
    bar->addStretch(1);
    bar->addWidget(lbPotwierdzenie);
    lay->addLayout(bar);
    edge = new TwoxEdge(this);
    edge->setObjectName(QStringLiteral("edge"));
    edge->SetScriptEnabled(false);
    lay->addWidget(edge, 1);

    pmTransformata = new QMenu(this);
    pmTransformata->setObjectName(QStringLiteral("pmTransformata"));
    miTransformataNowa = pmTransformata->addAction(QStringLiteral("Wizualizacja faktury KSEF"));
    miTransformataStara = pmTransformata->addAction(QStringLiteral("Transformata w stylu Aplikacji Podatnika"));
    miTransformataRzadowa = pmTransformata->addAction(QStringLiteral("Oficjalna transformata XSL (crd.gov.pl)"));
    for (QAction* a : {miTransformataNowa, miTransformataStara, miTransformataRzadowa})
        a->setCheckable(true);
    // Takes the getter and not the transformation itself, so that nothing is fetched until the
    // user picks it. The getter runs inside the try: if it raises EAbort, the current
    // transformation stays in use.
    auto wybierz = [this](TTransformataKSEF* (*getter)()) {
        try {
            WybierzTransformate(getter());
        } catch (const EAbort&) {
        }
    };
    // The helper is captured by value because it is a local of this constructor and is gone when
    // the signal fires.
    connect(miTransformataNowa, &QAction::triggered, this, [wybierz] { wybierz(&TransformataNowa); });
    connect(miTransformataStara, &QAction::triggered, this, [wybierz] { wybierz(&TransformataStara); });
    connect(miTransformataRzadowa, &QAction::triggered, this, [wybierz] { wybierz(&TransformataRzadowa); });
    // The ticks are worked out from transformata_ at each opening. A click toggles the mark of a
    // checkable action by itself and leaves the other two alone, so the marks would drift from the
    // real choice.
    connect(pmTransformata, &QMenu::aboutToShow, this, [this] {
        // The null test keeps an unset transformation from matching a null answer of the getter,
        // which would tick an entry nobody chose.
        miTransformataNowa->setChecked(transformata_ && transformata_ == TransformataNowaJesliJest());
        miTransformataStara->setChecked(transformata_ && transformata_ == TransformataStaraJesliJest());
        miTransformataRzadowa->setChecked(transformata_ && transformata_ == TransformataRzadowaJesliJest());
    });
    // Wraps a click action so that EAbort, used to break off after a message or a cancelled step,
    // stops here and does not pass through Qt's signal code. Other exceptions still go through.
    auto chron = [](auto f) {
        return [f] {
            try {
                f();
            } catch (const EAbort&) {
            }
        };
    };
    // The point below the label's lower left corner, in screen coordinates, makes the menu drop
    // down from the link.
    connect(lbTransformata, &QLabel::linkActivated, this,
            [this] { pmTransformata->popup(lbTransformata->mapToGlobal(QPoint(0, lbTransformata->height()))); });
    connect(lbZapiszPDF, &QLabel::linkActivated, this, chron([this] { ZapiszPDFClick(); }));
    connect(lbDrukuj, &QLabel::linkActivated, this, chron([this] { DrukujClick(); }));
    connect(lbXML, &QLabel::linkActivated, this, chron([this] { XMLClick(); }));
    connect(lbPotwierdzenie, &QLabel::linkActivated, this, chron([this] { PotwierdzenieClick(); }));
    edge->OnActive = [this](TwoxEdge*) { edgeActive(); };
}

TeWizualizacjaFakturyKsefXML::~TeWizualizacjaFakturyKsefXML() = default;

bool TeWizualizacjaFakturyKsefXML::Pokaz(const TXMLFaktura& Faktura, const TNumerDataLinkKSEF& Rec)
{
    // The active window becomes the parent, so the modal window stays above the one it was opened
    // from.
    TeWizualizacjaFakturyKsefXML w(QApplication::activeWindow());
    w.SetFaktura(Faktura);
    w.SetNumerDataLink(Rec);
    return w.exec() == QDialog::Accepted;
}

bool TeWizualizacjaFakturyKsefXML::PokazFakture(const TXMLFaktura& Faktura) { return Pokaz(Faktura, TNumerDataLinkKSEF()); }

void TeWizualizacjaFakturyKsefXML::SetFaktura(const TXMLFaktura& Faktura)
{
    faktura_ = Faktura;
    Renderuj();
}

void TeWizualizacjaFakturyKsefXML::SetNumerDataLink(const TNumerDataLinkKSEF& Rec)
{
    rec_ = Rec;
    Renderuj();
}

// The transformation is borrowed and is not deleted here. Passing null is allowed: Renderuj then
// falls back to TransformataNowa.
void TeWizualizacjaFakturyKsefXML::WybierzTransformate(TTransformataKSEF* T)
{
    transformata_ = T;
    Renderuj();
}

// Safe to call repeatedly: it keeps no state of its own beyond the default transformation and
// draws from the stored invoice and record.
void TeWizualizacjaFakturyKsefXML::Renderuj()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt stacks override cursors, so each one set must be restored once. The destructor does that
    // on the early return below and also when a transformation raises.
    struct Kursor {
        ~Kursor() { QApplication::restoreOverrideCursor(); }
    } kursor;
    // The default is chosen at the first render, so a window that is built but never drawn does
    // not ask for a transformation.
    if (!transformata_)
        transformata_ = TransformataNowa();
    // Nothing is drawn in this pass. Once the control is up, OnActive leads through edgeActive
    // back here, and the second pass draws whatever is stored by then.
    if (!edge->Active()) {
        edge->SetActive(true);
        return;
    }
    if (faktura_.Przypisany()) {
        WidokEdge widok(edge);
        transformata_->Wyswietl(faktura_, &widok, rec_);
    } else {
        edge->SetBody(QStringLiteral("Tu zobaczysz wizualizację faktury KSEF"));
    }
}

void TeWizualizacjaFakturyKsefXML::edgeActive()
{
    // The restrictions are applied before rendering, so the invoice page loads under them.
    edge->SetScriptEnabled(false);
    edge->Settings.HostObjectsAllowed = false;
    edge->Settings.WebMessages = false;
    edge->ApplyEngineSettings();
    try {
        Renderuj();
    } catch (const EAbort&) {
    }
}

void TeWizualizacjaFakturyKsefXML::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    // This first render starts the control even if no invoice was set; the placeholder text then
    // appears. An EAbort must not leave an event handler.
    try {
        Renderuj();
    } catch (const EAbort&) {
    }
}

void TeWizualizacjaFakturyKsefXML::keyPressEvent(QKeyEvent* e)
{
    // Escape is used up here in either case and does not reach the base class or the parent. It
    // closes the form when it is a window of its own; embedded in a panel, the form stays open.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        if (!Embedded() && isWindow())
            reject();
        return;
    }
    TwoxForm::keyPressEvent(e);
}

// Puts the caller's question first and the legal note on printed structured invoices after it, so
// printing and PDF saving differ only in the question.
QString TeWizualizacjaFakturyKsefXML::OstrzezenieWydruku(const QString& Pytanie)
{
    return JoinScalarValues(
        {Pytanie, kCrlfWizualizacji,
         QStringLiteral("Zgodnie z art. 106gb ust. 1 ustawy o VAT, faktura ustrukturyzowana jest wystawiana i otrzymywana przy "
                        "użyciu Krajowego Systemu e-Faktur"),
         QStringLiteral("w postaci elektronicznej i zgodnie z wzorem dokumentu elektronicznego, czyli powinna zostać pobrana z "
                        "KSEF w formie XML."),
         kCrlfWizualizacji,
         QStringLiteral("Według niektórych interpretacji, taki wydruk może zostać uznany za drugą, nieprawidłowo wystawioną "
                        "fakturę, powodując podwójne naliczenie VAT."),
         kCrlfWizualizacji,
         QStringLiteral("Jeśli chcesz zarchiwizować fakturę albo przekazać ją księgowości, użyj pliku XML powiązanego z tą "
                        "fakturą."),
         QStringLiteral("Pliki XML zapisane są w folderze XML bieżącej tożsamości.")});
}

void TeWizualizacjaFakturyKsefXML::DrukujClick()
{
    if (MsgAsk(OstrzezenieWydruku(QStringLiteral("Czy na pewno wydrukować wizualizację? Taki wydruk nie jest prawidłową "
                                                 "fakturą strukturyzowaną.")),
               true))
        edge->Drukuj();
}

void TeWizualizacjaFakturyKsefXML::DrukujPDFDo(const QString& Plik, std::function<void(bool)> Done)
{
    edge->PrintToPdf(Plik, 210, 297, false, 10, std::move(Done));
}

// Asks, lets the user choose the file, prints and then reports from the callback. A refusal or an
// EAbort from a dialog leaves before anything is written.
void TeWizualizacjaFakturyKsefXML::ZapiszPDFClick()
{
    if (!MsgAsk(OstrzezenieWydruku(QStringLiteral("Czy na pewno zapisać wizualizację PDF faktury KSEF? Taki plik nie jest "
                                                  "prawidłową fakturą strukturyzowaną.")),
                true))
        return;
    const QString numer = rec_.Metadane.NumerKSEF;
    const QString propozycja = DesktopFolder() + (numer.isEmpty() ? QStringLiteral("wizualizacja") : numer) + QStringLiteral(".pdf");
    QString gdzie, plik;
    // The first answer only seeds the second dialog; the file printed is the one in "plik".
    SaveAsDialog(QStringLiteral("Gdzie zapisać?"), propozycja, QStringLiteral("Pliki PDF|*.pdf"), false, false, gdzie);
    SaveAsDialog(QStringLiteral("Zapisz wizualizację faktury XML"), gdzie, QStringLiteral("Pliki PDF|*.pdf"), false, false, plik);
    pdf_ = plik;
    // The callback may run after this window is gone. QPointer turns null when the window is
    // destroyed, and the report is then dropped. The path is captured by value because the local
    // ends with this method.
    QPointer<TeWizualizacjaFakturyKsefXML> self(this);
    DrukujPDFDo(plik, [self, plik](bool ok) {
        if (!self)
            return;
        // The callback needs its own catch: the one around the click may already have been left,
        // and MsgErrorAbortJoin raises to skip the success message.
        try {
            // A reported success is not enough; the file must also exist, as its details are read
            // next.
            if (!ok || !QFileInfo(plik).isFile())
                MsgErrorAbortJoin({QStringLiteral("Nie udało się zapisać pliku PDF.")});
            TwoxFileInfo fi;
            ReadFileInfo(plik, fi);
            MsgInfoJoin({QStringLiteral("Plik z wizualizacją faktury został zapisany."), kCrlfWizualizacji, plik, kCrlfWizualizacji,
                         fi.Description});
        } catch (const EAbort&) {
        }
    });
}

void TeWizualizacjaFakturyKsefXML::XMLClick()
{
    // Raises, so the lines below can rely on an assigned document.
    if (!faktura_.Przypisany())
        MsgErrorAbortJoin({QStringLiteral("Nie mam zawartości XML")});
    // the preview names the invoice by its number, not by the temporary file it reads
    const TXMLFaNode fa = faktura_.Fa();
    // A missing node or a blank P_2 gives an empty number and the general title. A P_2 of " FV/12
    // " gives the title "Faktura FV/12".
    const QString numer = fa.Istnieje() ? fa.Text(QStringLiteral("P_2")).trimmed() : QString();
    TeXML::PokazDokumentPrzezPlik(faktura_, numer.isEmpty() ? QStringLiteral("Podgląd XML") : QStringLiteral("Faktura ") + numer);
}

void TeWizualizacjaFakturyKsefXML::PotwierdzenieClick()
{
    // Only the link is tested here. TeWeryfikacjaFakturyKSEF::Pokaz checks the metadata itself and
    // may raise as well, so callers other than the link handler must expect an EAbort.
    if (rec_.Link.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Dla tej wizualizacji nie ma możliwości potwierdzenia transakcji z kodem QR typu I."),
                           kCrlfWizualizacji, QStringLiteral("Konieczne są pełne dane KSEF.")});
    TeWeryfikacjaFakturyKSEF::Pokaz(rec_.Metadane);
}
