/*
 * Lists the log files of the main window's period and shows the text of the chosen one below the
 * grid. Refill loads the list and maps each grid row to its position in it; a click, or the end of
 * a refill, turns the current row into a file path through that map. PokazLog then reads the file,
 * unless it is already on display.
 */
#include "admin/ui/Logi.h"

#include "core/WoxFiles.h"
#include "core/woxJednostki.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMemo.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Holds the wait cursor for a scope and gives it back on every way out, exceptions included.
// Refill's cursor is still held when PokazLog adds its own; Qt stacks them, so the pairs nest.
struct LogiKursor {
    LogiKursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~LogiKursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TeLogi::TeLogi(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Logi programu"));
    auto* uklad = new QVBoxLayout(this);
    lbInfo = new QLabel(this);
    uklad->addWidget(lbInfo);
    auto* podzial = new QSplitter(Qt::Vertical, this);
    sg = new TwoxGrid(podzial);
    sg->setObjectName(QStringLiteral("Logi"));
    sg->Loaded();
    pLog = new QWidget(podzial);
    auto* ul = new QVBoxLayout(pLog);
    ul->setContentsMargins(0, 0, 0, 0);
    lbOpis = new QLabel(pLog);
    lbOpis->setAlignment(Qt::AlignCenter);
    ul->addWidget(lbOpis);
    mLog = new T_woxMemo(pLog);
    mLog->setReadOnly(true);
    mLog->SetFontIBMPlexSans(true);
    mLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ul->addWidget(mLog, 1);
    pLog->setVisible(false);
    uklad->addWidget(podzial, 1);
    sg->OnClick = [this](QObject*) { RunHandler([this] { WybierzWiersz(); }); };
}

TeLogi::~TeLogi() = default;

void TeLogi::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazane_)
        return;
    // Set before Refill, which ends in WybierzWiersz; that method does nothing while the flag is
    // false.
    pokazane_ = true;
    RunHandler([this] { Refill(); });
}

void TeLogi::Refill()
{
    LogiKursor kursor;
    // Without a main bar both dates stay 0 and are passed on like that.
    TDateTime od = 0, do_ = 0;
    if (GlownaBelka) {
        od = GlownaBelka->GetDataOd();
        do_ = GlownaBelka->GetDataDo();
    }
    lista_ = WybierzLogi(LogFolder(), od, do_);
    WypelnijTabeleTekstami(sg, int(lista_.Pliki.size()),
                           {QStringLiteral("data"), QStringLiteral("plik"), QStringLiteral("rozmiar")}, false,
                           [this](T_WoxGrid* g, TWoxBaseObject*, int i, TwoxFakeRow* row) {
                               if (i < 0 || i >= lista_.Informacje.size())
                                   return;
                               const TwoxFileInfo& info = lista_.Informacje.at(i);
                               g->PutDate(row, 1, info.ModificationTime, pfData);
                               g->PutText(row, 2, QFileInfo(lista_.Pliki.at(i)).fileName());
                               g->PutFloat(row, 3, double(info.Size), pfKMG);
                           });
    // Keyed by row object, so the map is rebuilt after each fill; pointers from the previous fill
    // must not be looked up.
    wiersze_.clear();
    const QList<T_WoxBaseObject*>& rows = sg->List().Items();
    for (int i = 0; i < rows.size(); ++i)
        if (auto* r = dynamic_cast<TWoxBaseObject*>(rows.at(i)))
            wiersze_.insert(r, i);
    sg->SetColWidth(2, 260);
    lbInfo->setText(lista_.Podsumowanie);
    WybierzWiersz();
}

void TeLogi::WybierzWiersz()
{
    if (!pokazane_)
        return;
    // No current row, or one not in the map, gives -1 and so an empty path, which hides the panel.
    const int i = wiersze_.value(sg->CurrentObject(), -1);
    PokazLog(i >= 0 && i < lista_.Pliki.size() ? lista_.Pliki.at(i) : QString());
}

void TeLogi::PokazLog(const QString& file)
{
    // Also covers the start, when both paths are empty and the panel is already hidden.
    if (file == pokazany_)
        return;
    pokazany_ = file;
    if (file.isEmpty()) {
        pLog->setVisible(false);
        return;
    }
    pLog->setVisible(true);
    LogiKursor kursor;
    lbOpis->setText(file + QStringLiteral(" · ") + SizeText(1, QLatin1Char(' '), QFileInfo(file).size()));
    mLog->setPlainText(ReadLogLines(file).join(QLatin1Char('\n')));
    ++wczytan_;
}
