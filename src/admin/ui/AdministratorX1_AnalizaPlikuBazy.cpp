/*
 * Analyses one store file, lists its markers and can rebuild the file. Analizuj reads the file
 * into info_ as the check boxes say, wraps each marker that passes the GUID filter in a row object
 * and joins the loaded objects to their rows; the occurrence list, the single-object view and the
 * report draw on that last result. Changing a box or the filter only starts a timer, which runs
 * Analizuj again. Odbuduj makes its own analysis, writes a new file and replaces the old one only
 * after confirmation.
 */
#include "admin/ui/AdministratorX1_AnalizaPlikuBazy.h"

#include "core/woxClasses.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxStringList.h"
#include "core/WoxFiles.h"
#include "store/WoxGenericList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaUslugi.h"
#include "ui/edycjabazytekstowej.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// "Klasa" to "Rozmiar": the columns of the loaded object; "U" and "P" always show
const QSet<int> kAnalizaKolumnyObiektu{10, 11, 12, 13, 14, 15, 16, 17};
// Zero-based positions of the last two of the 20 columns; they must follow any change to the
// headers and widths set in the constructor.
constexpr int kAnalizaKolumnaU = 18;
constexpr int kAnalizaKolumnaP = 19;
constexpr int kAnalizaGlifUsuniety = 181;
constexpr int kAnalizaGlifPominiety = 26;
constexpr int kAnalizaOdstep = 200;
const QString anUiCrlf = QStringLiteral("\r\n");

struct AnalizaKursor {
    AnalizaKursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~AnalizaKursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TeAdministratorX1_AnalizaOdbudowa::TeAdministratorX1_AnalizaOdbudowa(const QString& fileName, QWidget* owner)
    : TwoxForm(owner), plik_(fileName)
{
    setWindowTitle(QStringLiteral("Analiza pliku bazy danych"));
    resize(1200, 640);
    auto* uklad = new QVBoxLayout(this);
    lbInfo = new QLabel(this);
    lbInfo->setText(QStringList{plik_, SizeText(1, QLatin1Char(' '), QFileInfo(plik_).size()),
                                QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))}
                        .join(QStringLiteral(" · ")));
    uklad->addWidget(lbInfo);

    auto* bar = new QHBoxLayout;
    auto* bInfo = new QPushButton(QStringLiteral("Informacje techniczne"), this);
    connect(bInfo, &QPushButton::clicked, this, [this] { RunHandler([this] { InformacjeTechniczne(); }); });
    bar->addWidget(bInfo);
    cbObiekty = new QCheckBox(QStringLiteral("wczytaj obiekty"), this);
    cbWszystkie = new QCheckBox(QStringLiteral("wczytaj wszystkie wersje"), this);
    cbWeryfikuj = new QCheckBox(QStringLiteral("weryfikuj"), this);
    // Checked before its signal is connected, since toggled would call zmiana, and the timer
    // started there is made only at the end of the constructor.
    cbWeryfikuj->setChecked(true);
    cbUsuniete = new QCheckBox(QStringLiteral("wczytaj usunięte"), this);
    for (QCheckBox* c : {cbObiekty, cbWszystkie, cbWeryfikuj, cbUsuniete}) {
        bar->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [this] { zmiana(); });
    }
    bar->addStretch(1);
    eFiltr = new QLineEdit(this);
    eFiltr->setPlaceholderText(QStringLiteral("GUID"));
    eFiltr->setClearButtonEnabled(true);
    connect(eFiltr, &QLineEdit::textChanged, this, [this] { zmiana(); });
    bar->addWidget(eFiltr);
    uklad->addLayout(bar);

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("Znaczniki pliku"));
    // The count, the headers, the width table and the column numbers used in Analizuj and the
    // glyph handler describe the same 20 columns and have to change together.
    sg->SetColCount(20);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("z-offset"), QStringLiteral("z-dlugość"), QStringLiteral("z-class"),
                          QStringLiteral("z-ver"), QStringLiteral("z-stamp"), QStringLiteral("z-data"), QStringLiteral("z-numer"),
                          QStringLiteral("z-kwota"), QStringLiteral("GUID"), QStringLiteral("Klasa"), QStringLiteral("Data"),
                          QStringLiteral("Numer"), QStringLiteral("Tytułem"), QStringLiteral("Kwota"), QStringLiteral("Wersja"),
                          QStringLiteral("Stamp"), QStringLiteral("Rozmiar"), QStringLiteral("U"), QStringLiteral("P")});
    const int szerokosci[20] = {40, 70, 70, 90, 44, 120, 72, 90, 80, 260, 90, 72, 90, 240, 80, 50, 120, 60, 24, 24};
    for (int i = 0; i < 20; ++i)
        sg->SetColWidth(i, szerokosci[i]);
    sg->Loaded();
    uklad->addWidget(sg, 1);
    auto* pm = new QMenu(this);
    connect(pm->addAction(QStringLiteral("Pokaż ten obiekt")), &QAction::triggered, this,
            [this] { RunHandler([this] { PokazTenObiekt(); }); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { PokazWystapienia(); }); };
    // the deleted and skipped flags are pictures, not letters
    sg->OnGetCellGlyph = [](T_WoxGrid* g, int col, int row, int& glyph) {
        if (col != kAnalizaKolumnaU && col != kAnalizaKolumnaP)
            return;
        const auto* z = dynamic_cast<TZnacznikInfo*>(g->GetObject(row));
        if (!z)
            return;
        if (col == kAnalizaKolumnaU && z->Z.IsDeleted())
            glyph = kAnalizaGlifUsuniety;
        else if (col == kAnalizaKolumnaP && z->Z.IsSkipped())
            glyph = kAnalizaGlifPominiety;
    };

    auto* dol = new QHBoxLayout;
    lbAnaliza = new QLabel(this);
    dol->addWidget(lbAnaliza, 1);
    bOdbuduj = new QPushButton(QStringLiteral("Odbuduj bazę"), this);
    bOdbuduj->setVisible(false);
    connect(bOdbuduj, &QPushButton::clicked, this, [this] { RunHandler([this] { Odbuduj(); }); });
    dol->addWidget(bOdbuduj);
    uklad->addLayout(dol);

    timer = new QTimer(this);
    timer->setInterval(500);
    connect(timer, &QTimer::timeout, this, [this] {
        // Every change restarts the 500 ms interval, so typing a GUID leads to one analysis after
        // a pause and not to one per character.
        if (QDateTime::currentMSecsSinceEpoch() - zmiana_ < kAnalizaOdstep)
            return;
        timer->stop();
        RunHandler([this] { Analizuj(); });
    });
}

TeAdministratorX1_AnalizaOdbudowa::~TeAdministratorX1_AnalizaOdbudowa()
{
    // lista_ holds plain pointers to the marker rows kept in znaczniki_, so it is emptied while
    // they still exist. The objects loaded by the analysis are then released through info_.
    lista_.Oproznij();
    info_.ZwolnijObiekty();
}

// Returns true only when the dialog was accepted, which Odbuduj does after the old file has been
// replaced. A cancelled choice or a path that does not exist gives false without opening the
// window. fileName is taken by value because the file dialog may fill it in.
bool TeAdministratorX1_AnalizaOdbudowa::Execute(QString fileName)
{
    if (fileName.isEmpty()) {
        const QString folder = StoreServices().FolderTozsamosci ? StoreServices().FolderTozsamosci() : QString();
        OpenFileDialog(QStringLiteral("Analiza pliku bazy X1"), folder + QStringLiteral("*.wox"),
                       QStringLiteral("Pliki WOX|*.wox"), fileName);
    }
    if (fileName.isEmpty() || !QFile::exists(fileName))
        return false;
    TeAdministratorX1_AnalizaOdbudowa w(fileName);
    return w.exec() == QDialog::Accepted;
}

void TeAdministratorX1_AnalizaOdbudowa::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazane_)
        return;
    pokazane_ = true;
    RunHandler([this] { Analizuj(); });
}

void TeAdministratorX1_AnalizaOdbudowa::zmiana()
{
    zmiana_ = QDateTime::currentMSecsSinceEpoch();
    timer->start();
}

void TeAdministratorX1_AnalizaOdbudowa::Analizuj()
{
    lbAnaliza->setText(QStringLiteral("Czekaj..."));
    AnalizaKursor kursor;
    QElapsedTimer zegar;
    zegar.start();
    // The list goes first, as its entries point at the row objects that clearing znaczniki_
    // destroys.
    lista_.Oproznij();
    znaczniki_.clear();
    const bool obiekty = cbObiekty->isChecked();
    const bool wszystkie = cbWszystkie->isChecked();
    AnalizujPlikX1(plik_, info_,
                   FlagiAnalizyX1(obiekty, cbWeryfikuj->isChecked(), cbUsuniete->isChecked(), false));
    raport_ = RaportAnalizy(info_);
    // With all versions on, older copies of a record get rows too; the text from the GUID box
    // narrows either set.
    const TZnacznikArray shown = ZnacznikiWgFiltra(wszystkie ? WszystkieWersje(info_) : info_.Znaczniki, eFiltr->text());
    for (const TZnacznik& m : shown) {
        znaczniki_.emplace_back(TZnacznikInfo::CreateZ(2, m));
        lista_.DodajObiekt(znaczniki_.back().get(), false);
    }
    // the loaded objects stand in the current-marker order
    QHash<QString, T_WoxBaseObject*> objects;
    // The key joins the GUID and the file offset, because one GUID can occur at several offsets:
    // copies at 40 and 1200 get two keys, ending in 40 and 1200. Object i belongs to marker i, the
    // loop stops at the end of the shorter list, and without the objects box the map stays empty.
    for (int i = 0; obiekty && i < info_.Obiekty.size() && i < info_.Znaczniki.size(); ++i)
        objects.insert(info_.Znaczniki.at(i).GuidString() + QString::number(info_.Znaczniki.at(i).Position), info_.Obiekty.at(i));
    WypelnijTabeleKlasy(&TZnacznikInfo::StaticClass(), sg, &lista_, 0, false,
                        [objects](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* z = dynamic_cast<TZnacznikInfo*>(obj);
                            if (!z)
                                return;
                            const TZnacznik& m = z->Z;
                            g->PutFloat(row, 1, double(m.Position), pfInteger);
                            g->PutFloat(row, 2, double(m.Length), pfInteger);
                            const QString cls = ClassNameOfTypeId(m.ClassId);
                            // A class id without a known name is shown as its number, so id 57
                            // would read #57.
                            g->PutText(row, 3, cls.isEmpty() ? QLatin1Char('#') + QString::number(m.ClassId) : cls);
                            g->PutFloat(row, 4, double(m.Ver), pfInteger);
                            g->PutDate(row, 5, m.Stamp, pfDataCzas);
                            g->PutDate(row, 6, m.DataDokumentu, pfData);
                            g->PutText(row, 7, m.NumerText());
                            g->PutCurrency(row, 8, m.Amount(), pfZlGr);
                            g->PutText(row, 9, m.GuidString());
                            // A marker without a loaded object, such as an older version that is
                            // not in info_.Znaczniki, ends here with its object columns blank.
                            auto* o = dynamic_cast<TWoxBaseObject*>(objects.value(m.GuidString() + QString::number(m.Position)));
                            if (!o)
                                return;
                            // An object that throws while its index or marker is read puts the
                            // message in the title column; the marker columns are already filled
                            // and the other rows go on.
                            try {
                                g->PutText(row, 10, o->ClassName());
                                TIndeks* ix = o->GetIndeks();
                                if (ix) {
                                    g->PutDate(row, 11, ix->Data, pfData);
                                    g->PutText(row, 12, ix->Numer);
                                    g->PutText(row, 13, ix->Tytul);
                                    g->PutCurrency(row, 14, ix->Kwota, pfZlGr);
                                }
                                g->PutFloat(row, 15, double(o->Znacznik().Ver), pfInteger);
                                g->PutDate(row, 16, o->Znacznik().Stamp, pfDataCzas);
                                g->PutFloat(row, 17, double(o->Znacznik().Length), pfInteger);
                            } catch (const Exception& e) {
                                g->PutText(row, 13, e.Message());
                            }
                        });
    sg->ShowColumns(obiekty, kAnalizaKolumnyObiektu);
    // Rebuilding is offered only when this run loaded the objects, verified them and listed
    // current markers instead of all versions.
    bOdbuduj->setVisible(obiekty && cbWeryfikuj->isChecked() && !wszystkie);
    // The duration is passed as a fraction of a day: 4320 ms / 86400000 gives 0.00005.
    lbAnaliza->setText(QString::number(info_.Znaczniki.size()) + QStringLiteral(" · ") +
                       DurationText(1, double(zegar.elapsed()) / 86400000.0));
}

TZnacznikInfo* TeAdministratorX1_AnalizaOdbudowa::BiezacyZnacznik() const
{
    return dynamic_cast<TZnacznikInfo*>(sg->CurrentObject());
}

QStringList TeAdministratorX1_AnalizaOdbudowa::Wystapienia() const
{
    TZnacznikInfo* z = BiezacyZnacznik();
    if (!z)
        throw EAbort();
    // All versions are searched, whatever the check boxes and the GUID filter leave in the grid.
    return WystapieniaGUID(plik_, WszystkieWersje(info_), z->Z.GuidString());
}

void TeAdministratorX1_AnalizaOdbudowa::PokazWystapienia()
{
    // Wystapienia throws without a current marker, which is why BiezacyZnacznik is used below
    // without a test.
    const QStringList lines = Wystapienia();
    TWoxStrings text;
    for (const QString& l : lines)
        text.Add(l);
    PokazLinie(&text, QStringLiteral("Szczegóły"),
               QStringList{QStringLiteral("Wystąpienia GUID"), BiezacyZnacznik()->Z.GuidString(), QStringLiteral("w bazie"),
                           plik_ + QLatin1Char(':')}
                   .join(QLatin1Char(' ')),
               false);
}

void TeAdministratorX1_AnalizaOdbudowa::PokazTenObiekt()
{
    TZnacznikInfo* z = BiezacyZnacznik();
    if (!z)
        throw EAbort();
    // The object is read for this marker from the file instead of being taken from info_.Obiekty,
    // so the view does not need the objects box. The unique_ptr frees it when the method ends,
    // after PokazObiekt has returned.
    std::unique_ptr<T_WoxBaseObject> obj(ObiektZnacznikaZPliku(plik_, info_, z->Z));
    auto* common = dynamic_cast<TWoxCommonObject*>(obj.get());
    if (!common)
        return;
    TwoxFlexInputBoxResult r;
    woxInputBox(QStringLiteral("Obiekt"), QStringLiteral("Nazwa obiektu"), common->GetNazwaObiektu(), QString(), QString(),
                QString(), QString(), QString(), 0, QString(), Currency(), QStringLiteral("Pokaż funkcje standardowe"), false,
                QString(), false, QString(), false, r);
    // The object opens only when the box was confirmed and its check box, off at the start, was
    // ticked.
    if (r.ok && r.check1)
        common->PokazObiekt();
}

void TeAdministratorX1_AnalizaOdbudowa::InformacjeTechniczne()
{
    PokazTekst(raport_, QStringLiteral("Podsumowanie analizy"), lbInfo->text(), false);
}

void TeAdministratorX1_AnalizaOdbudowa::Odbuduj()
{
    TOdbudowaX1 o(plik_, Now());
    if (!MsgAskJoin({QStringLiteral("Czy odbudować bazę danych?"), anUiCrlf,
                     QStringLiteral("Odbudowa bazy danych polega na przygotowaniu nowej, czystej bazy danych z najnowszymi "
                                    "dostępnymi wersjami obiektów. Odtworzona zostanie tablica GUID. Dane nadmiarowe "
                                    "zostaną usunięte."),
                     anUiCrlf, o.PlikNowy()},
                    true))
        return;
    {
        AnalizaKursor kursor;
        // The file is analysed afresh, so the rebuild does not depend on which rows the GUID
        // filter shows; of the check boxes only the verify one carries over.
        o.Analizuj(cbWeryfikuj->isChecked());
    }
    // Without errors the rebuild goes on unasked; with errors their count and texts are shown, and
    // a refusal leaves before Zapisz.
    if (o.Przed().Bledow > 0 &&
        !MsgAskJoin({QStringLiteral("Czy kontynuować odbudowę? Są błędy!"), anUiCrlf, o.Przed().Bledow, anUiCrlf,
                     o.Przed().Bledy},
                    true))
        return;
    bool ok = false;
    {
        AnalizaKursor kursor;
        ok = o.Zapisz();
    }
    // The conditions run left to right: a failed write asks nothing here, and the question about
    // replacing comes only after PytanieOK is answered yes. Each refusal falls through to the
    // deletion question below, with Zastap not called.
    if (ok && MsgAsk(o.PytanieOK(), true) &&
        MsgAskJoin({QStringLiteral("Wygląda na to, że odbudowa przebiegła bez problemów. Czy zastąpić bazę danych?"), anUiCrlf,
                    QStringLiteral("Oryginalny plik zachowam jako kopię zapasową."), anUiCrlf, plik_, anUiCrlf, o.PlikNowy()},
                   true)) {
        o.Zastap();
        MsgInfoJoin({QStringLiteral("Odbudowa została zakończona."), anUiCrlf, plik_, anUiCrlf,
                     QStringLiteral("Zachowałem oryginalny plik w archiwum:"), anUiCrlf, o.Archiwum()});
        accept();
        return;
    }
    // Reached after a failed write or a refusal. The new file may not exist, so that is tested
    // before asking; if the user declines, it stays on disk and the dialog stays open.
    if (QFile::exists(o.PlikNowy()) &&
        MsgAskJoin({QStringLiteral("Czy skasować niezaakceptowany plik?"), anUiCrlf, o.PlikNowy()}))
        o.Odrzuc();
}
