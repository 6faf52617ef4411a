/*
 * Shows an invoice's XML in up to three browser panes side by side and, on request, lists the
 * field comparison of the source with the rebuilt one in a grid. Two static entry points open the
 * window modally and hand the source to Ustaw, which rebuilds a document from it and decides which
 * groups are visible. The panes are filled later, from showEvent, because each pane's page is
 * written when its browser reports that it is active. PorownajClick fills the shared result and
 * PokazWynik draws it, so Ustaw has to run before either has anything to work on. Pages reach the
 * browsers as temporary files, which the window removes when it is destroyed.
 */
#include "ksef/exchange/ui/FakturaKSEF_AnalizaXML.h"

#include "core/woxDefs.h"
#include "core/woxUtils.h"
#include "documents/Wox_dm_Faktury.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/exchange/ui/XML.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "ksef/model/woxSumyStawekKSEF.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxGrid.h"
#include "ui/web/woxEdge.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Builds one titled group with a browser above a read-only memo and returns both through the
// reference parameters, so the caller's member pointers are set here. The group is the Qt parent
// of both widgets and deletes them with itself. The browser gets the stretch while the memo stays
// at 120 pixels or less.
QGroupBox* grupa(QWidget* parent, const QString& tytul, const char* name, TwoxEdge*& edge, QPlainTextEdit*& memo)
{
    auto* g = new QGroupBox(tytul, parent);
    g->setObjectName(QString::fromLatin1(name));
    auto* l = new QVBoxLayout(g);
    edge = new TwoxEdge(g);
    edge->SetScriptEnabled(false);
    l->addWidget(edge, 1);
    memo = new QPlainTextEdit(g);
    memo->setReadOnly(true);
    memo->setMaximumHeight(120);
    l->addWidget(memo);
    return g;
}

// An invalid variant, a field with no value on that side, becomes an empty cell.
QString tekstWartosci(const QVariant& v) { return v.isValid() ? v.toString() : QString(); }

} // namespace

TeFakturaKSEF_AnalizaXML::TeFakturaKSEF_AnalizaXML(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("eFakturaKSEF_AnalizaXML"));
    setWindowTitle(QStringLiteral("Faktura KSEF - Analiza XML"));
    resize(1200, 760);
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    bPorownaj = new QPushButton(QStringLiteral("Porównaj z odtworzoną"), this);
    bPorownaj->setObjectName(QStringLiteral("bPorownaj"));
    bar->addWidget(bPorownaj);
    bar->addStretch(1);
    lay->addLayout(bar);
    auto* grupy = new QHBoxLayout;
    gbOryginal = grupa(this, QStringLiteral("Oryginalny XML"), "gbOryginal", edgeOryginal, mOryginal);
    gbOdtworzona = grupa(this, QStringLiteral("Odtworzona faktura sprzedaży"), "gbOdtworzona", edgeOdtworzona, mOdtworzona);
    gbPowiazana = grupa(this, QStringLiteral("Faktura powiązana"), "gbPowiazana", edgePowiazana, mPowiazana);
    lbOdtworzona = new QLabel(gbOdtworzona);
    lbOdtworzona->setObjectName(QStringLiteral("lbOdtworzona"));
    // Index 1 puts the label between the browser (0) and the memo, which moves to 2, so the
    // warning heading stands directly above its text.
    static_cast<QVBoxLayout*>(gbOdtworzona->layout())->insertWidget(1, lbOdtworzona);
    mOryginal->hide();   // the source's sums are those of the file itself
    for (QGroupBox* g : {gbOryginal, gbOdtworzona, gbPowiazana})
        grupy->addWidget(g, 1);
    lay->addLayout(grupy, 1);
    pPorownanie = new QWidget(this);
    pPorownanie->setObjectName(QStringLiteral("pPorownanie"));
    auto* lp = new QHBoxLayout(pPorownanie);
    lp->setContentsMargins(0, 0, 0, 0);
    sgPorownanie = new TwoxGrid(pPorownanie);
    sgPorownanie->setObjectName(QStringLiteral("sgPorownanie"));
    mPorownanie = new QPlainTextEdit(pPorownanie);
    mPorownanie->setObjectName(QStringLiteral("mPorownanie"));
    mPorownanie->setReadOnly(true);
    mPorownanie->setMaximumWidth(360);
    lp->addWidget(sgPorownanie, 1);
    lp->addWidget(mPorownanie);
    lay->addWidget(pPorownanie, 1);
    pPorownanie->hide();
    // EAbort ends here because Qt does not support exceptions leaving a slot; PorownajClick lets
    // it through on purpose.
    connect(bPorownaj, &QPushButton::clicked, this, [this] {
        try {
            PorownajClick();
        } catch (const EAbort&) {
        }
    });
}

// The files stay on disk for the life of the window because the panes load them by path; only
// those recorded in pliki_ are removed.
TeFakturaKSEF_AnalizaXML::~TeFakturaKSEF_AnalizaXML()
{
    wynik_ = TPorownajPolaResult();
    for (const QString& p : pliki_)
        QFile::remove(p);
}

// The linked document is passed on as a bare pointer and not owned by the window. The modal exec
// keeps the window's life inside this call, while the caller still holds F.
bool TeFakturaKSEF_AnalizaXML::Pokaz(TFakturaKSEF& F)
{
    const QString xml = F.TekstXML();
    if (xml.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Brakuje danych do analizy faktury.")});
    const TXMLFaktura zrodlo = LoadFakturaXML(xml);
    TeFakturaKSEF_AnalizaXML w(QApplication::activeWindow());
    w.Ustaw(zrodlo, F.GetDokumentPowiazany(), F.Dekretacja(), F.DataNadaniaNumeru(), F.NumerKSEF());
    return w.exec() == QDialog::Accepted;
}

// Variant for XML with no invoice record behind it: there is no linked document, so the third
// group stays hidden.
bool TeFakturaKSEF_AnalizaXML::PokazXML(TTypDekretacji Tryb, const TXMLFaktura& Dokument, TDateTime Data, const QString& NumerKSEF)
{
    if (!Dokument.Przypisany())
        MsgErrorAbortJoin({QStringLiteral("Brakuje danych do analizy faktury.")});
    TeFakturaKSEF_AnalizaXML w(QApplication::activeWindow());
    w.Ustaw(LoadFakturaXML(Dokument.Xml()), nullptr, Tryb, Data, NumerKSEF);
    return w.exec() == QDialog::Accepted;
}

void TeFakturaKSEF_AnalizaXML::Ustaw(const TXMLFaktura& Zrodlo, TFaktura* Powiazany, TTypDekretacji Tryb, TDateTime Data,
                                     const QString& NumerKSEF)
{
    zrodlo_ = Zrodlo;
    powiazany_ = Powiazany;
    odtworzona_.reset();
    mOdtworzona->clear();
    lbOdtworzona->clear();
    try {
        TWynikImportuFakturyKSEF w;
        // An unset mode (td_) is rebuilt as a sale; any other mode is passed unchanged.
        odtworzona_ = TFakturaKSEF::UtworzDokumentZXML(Tryb == td_ ? tdSprzedaz : Tryb, QString::fromUtf8(Zrodlo.Xml()), w, Data,
                                                        NumerKSEF);
        // Import remarks take precedence over the per-rate sums: the memo shows one or the other,
        // and the label appears only with remarks.
        const QString uwagi = TFakturaKSEF::UwagiImportu(w);
        if (!uwagi.isEmpty()) {
            lbOdtworzona->setText(QStringLiteral("UWAGA:"));
            mOdtworzona->setPlainText(uwagi);
        } else if (odtworzona_) {
            mOdtworzona->setPlainText(TekstSumStawekKSEF(*odtworzona_));
        }
    } catch (const std::exception&) {
        // A conversion that fails leaves only the source and the linked document to look at.
        odtworzona_.reset();
    }
    mPowiazana->setPlainText(powiazany_ ? TekstSumStawekKSEF(*powiazany_) : QString());
    // A null rebuilt document hides its group and also disables the comparison, which needs both
    // sides.
    gbOdtworzona->setVisible(odtworzona_ != nullptr);
    gbPowiazana->setVisible(powiazany_ != nullptr);
    bPorownaj->setEnabled(odtworzona_ != nullptr);
    rozmiesc();
}

void TeFakturaKSEF_AnalizaXML::pokazDokument(TwoxEdge* edge, const QByteArray& xml)
{
    QString g = NewGUIDString();
    // Keeps only letters and digits of the GUID, so {12AB-34CD} would give 12AB34CD.xml; a new
    // name per call keeps the panes from overwriting each other's file.
    g.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z]")));
    const QString plik = TeXML::FolderTymczasowy() + QLatin1Char('/') + g + QStringLiteral(".xml");
    QFile f(plik);
    // A short write counts as a failure too, and the pane then shows the escaped path instead of a
    // page.
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size()) {
        edge->SetBody(QStringLiteral("Nie udało się zapisać pliku.<BR>") + plik.toHtmlEscaped());
        return;
    }
    // Closing flushes the buffered bytes, so the browser must not be sent to the file before this.
    f.close();
    pliki_ << plik;
    edge->NavigateTo(plik);
}

void TeFakturaKSEF_AnalizaXML::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    auto pokaz = [this](TwoxEdge* edge, std::function<QByteArray()> xml) {
        // The handler is set before SetActive so that it is in place when activation completes.
        // The XML is built only inside it, from the members as they are then, and a failure to
        // build it is shown as text in that pane alone.
        edge->OnActive = [this, edge, xml](TwoxEdge*) {
            edge->SetScriptEnabled(false);
            edge->ApplyEngineSettings();
            try {
                pokazDokument(edge, xml());
            } catch (const std::exception& ex) {
                edge->SetBody(QString::fromUtf8(ex.what()).toHtmlEscaped());
            }
        };
        if (!edge->Active())
            edge->SetActive(true);
    };
    if (zrodlo_.Przypisany())
        pokaz(edgeOryginal, [this] { return zrodlo_.Xml(); });
    if (odtworzona_)
        pokaz(edgeOdtworzona, [this] { return BudujXMLKSEF(*odtworzona_, true).Xml(); });
    if (powiazany_)
        pokaz(edgePowiazana, [this] { return BudujXMLKSEF(*powiazany_, true).Xml(); });
    PokazWynik();
}

void TeFakturaKSEF_AnalizaXML::PorownajClick()
{
    if (!odtworzona_)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every way out, including the rethrown EAbort.
    struct Kursor {
        ~Kursor() { QApplication::restoreOverrideCursor(); }
    } kursor;
    // Starts from an empty result, so a failed run cannot leave the previous comparison on screen.
    wynik_ = TPorownajPolaResult();
    try {
        const TXMLFaktura odtworzony = BudujXMLKSEF(*odtworzona_, true);
        TPorownaniePolFakturyKSEF::Porownaj(zrodlo_, odtworzony, wynik_, true);
    } catch (const EAbort&) {
        // An abort skips PokazWynik and goes to the button's handler; other errors replace the
        // page in the source pane with their message.
        throw;
    } catch (const std::exception& e) {
        edgeOryginal->SetBody(QString::fromUtf8(e.what()).toHtmlEscaped());
    }
    PokazWynik();
}

void TeFakturaKSEF_AnalizaXML::PokazWynik()
{
    // A finished comparison with no elements keeps the panel hidden and gives the grid zero rows.
    const bool jest = wynik_.Gotowe && wynik_.IloscElementow > 0;
    pPorownanie->setVisible(jest);
    mPorownanie->setPlainText(wynik_.Gotowe ? TPorownaniePolFakturyKSEF::Opis(wynik_) : QString());
    const int n = jest ? wynik_.IloscElementow : 0;
    WypelnijTabeleTekstami(sgPorownanie, n,
                           {QStringLiteral("Ścieżka"), QStringLiteral("Pole"), QStringLiteral("Wartość w oryginale"),
                            QStringLiteral("Wartość w odtworzonej"), QStringLiteral("Stan")},
                           false, [this](T_WoxGrid* g, TWoxBaseObject*, int i, TwoxFakeRow* row) {
                               // Rows map one to one to Elementy; an index outside it leaves the
                               // row unfilled.
                               if (i < 0 || size_t(i) >= wynik_.Elementy.size())
                                   return;
                               const TElementPorownania& e = wynik_.Elementy[size_t(i)];
                               QString sciezka = TwoxKsefXmlPath::XPath(e.Sciezka);
                               if (TwoxKsefXmlPath::JestKolekcja(e.Sciezka))
                                   sciezka += QStringLiteral(" kolekcja");
                               if (TwoxKsefXmlPath::WKolekcji(e.Sciezka))
                                   sciezka += QStringLiteral(" złożony");
                               QString pole;
                               // Field number 0 means the element has no field, and the cell stays
                               // empty. Otherwise the text is built as "» description [type]",
                               // with " (identifier)" added when there is one.
                               if (e.Pole != 0) {
                                   pole = QStringLiteral("» ") + TwoxKsefXmlField::Opis(e.Pole) + QStringLiteral(" [")
                                          + TwoxKsefXmlField::NazwaTypu(e.Pole) + QLatin1Char(']');
                                   const QString algo = TwoxKsefXmlField::OpisIdentyfikatora(e.Pole);
                                   if (!algo.isEmpty())
                                       pole += QStringLiteral(" (") + algo + QLatin1Char(')');
                               }
                               const QString komorki[] = {sciezka, pole, tekstWartosci(e.Wartosc1), tekstWartosci(e.Wartosc2),
                                                          TPorownaniePolFakturyKSEF::OpisStanu(e.StanElementu)};
                               // Grid columns are filled from 1, so komorki[0], the path, goes to
                               // column 1 and komorki[4], the state, to column 5; the order must
                               // match the headings above.
                               for (int k = 0; k < 5; ++k)
                                   g->PutText(row, k + 1, komorki[k]);
                           });
}

// Item 2 of the main layout is the comparison panel, after the button bar (0) and the groups (1).
// Its position is fixed by the order of additions in the constructor, so inserting a row there
// means changing this index.
void TeFakturaKSEF_AnalizaXML::rozmiesc()
{
    // The comparison takes half the height when shown; the groups share the width.
    if (pPorownanie->isVisible())
        static_cast<QBoxLayout*>(layout())->setStretch(2, 1);
}

void TeFakturaKSEF_AnalizaXML::resizeEvent(QResizeEvent* e)
{
    TwoxForm::resizeEvent(e);
    rozmiesc();
}
