#include "printing/ui/Styl_Okna.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxTeksty.h"
#include "platform/Clock.h"
#include "printing/Styl.h"
#include "printing/ui/Marginesy.h"
#include "ui/woxInputBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Runs a window action: an error already shown stops it silently, any other is shown here.
template <class F> void soAkcja(F&& f)
{
    try {
        f();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        MsgErrorJoin({e.Message()});
    }
}

// The page preview: 2 pixels a millimetre of an A4 sheet.
class SoPodglad : public QWidget {
public:
    SoPodglad(TStyl* styl, QWidget* parent) : QWidget(parent), styl_(styl) { setFixedSize(420, 594); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, 420, 594), Qt::white);
        const QImage rozklad = styl_->Fabryczny() ? styl_->ObrazRozkladu() : QImage();
        if (!rozklad.isNull())
            p.drawImage(QRect(0, 0, 420, 594), rozklad);
        const QColor tytul(QStringLiteral("#") + styl_->Czcionka_Tytul_Kolor().mid(1));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(tytul, 1, Qt::DashLine));
        p.drawRect(0, 0, 419, 593);
        const QRect o = styl_->ObszarDruku();
        const QRect obszar(QPoint(o.left() * 2, o.top() * 2), QPoint(o.right() * 2, o.bottom() * 2));
        p.setPen(QPen(QColor(0xCB, 0x3F, 0x1A), 1, Qt::DashLine));
        p.drawRect(obszar);
        QFont f(styl_->Czcionka_Tytul_Nazwa());
        f.setPointSize(styl_->Czcionka_Tytul_Rozmiar());
        f.setBold(styl_->Czcionka_Tytul_Pogrubiona());
        p.setFont(f);
        p.setPen(tytul);
        p.drawText(obszar.left() + 4, obszar.top() + 8 + QFontMetrics(f).ascent(), QStringLiteral("Faktura"));
    }

private:
    TStyl* styl_;
};

} // namespace

TeStyl::TeStyl(TStyl* Styl, bool ReadOnly, QWidget* parent) : QDialog(parent), styl_(Styl), readOnly_(ReadOnly)
{
    setWindowTitle(Styl->Fabryczny() ? QStringLiteral("Styl fabryczny · bez możliwości zmiany") : QStringLiteral("Styl wydruków"));
    resize(1019, 665);
    auto* main = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    lbOpis = new QLabel(this);
    lbOpis->setWordWrap(true);
    lbOpis->setTextFormat(Qt::PlainText);
    lbOpis->setFixedWidth(400);
    left->addWidget(lbOpis, 1);
    bMarginesy_Pion = new QPushButton(QStringLiteral("Marginesy dla druku w pionie"), this);
    bMarginesy_Poziom = new QPushButton(QStringLiteral("Marginesy dla druku w poziomie"), this);
    left->addWidget(bMarginesy_Pion);
    left->addWidget(bMarginesy_Poziom);
    bGotowe = new QPushButton(QStringLiteral("Zapisz zmiany"), this);
    left->addWidget(bGotowe, 0, Qt::AlignRight);
    main->addLayout(left);
    pb = new SoPodglad(Styl, this);
    main->addWidget(pb, 1, Qt::AlignTop | Qt::AlignLeft);
    const bool fabryczny = Styl->Fabryczny();
    const bool strona = !Styl->TylkoCzcionki();
    bMarginesy_Pion->setVisible(strona);
    bMarginesy_Poziom->setVisible(strona);
    bMarginesy_Pion->setEnabled(!fabryczny);
    bMarginesy_Poziom->setEnabled(!fabryczny);
    bGotowe->setVisible(!fabryczny);
    connect(bMarginesy_Pion, &QPushButton::clicked, this, [this] { bMarginesyPionClick(); });
    connect(bMarginesy_Poziom, &QPushButton::clicked, this, [this] { bMarginesyPoziomClick(); });
    connect(bGotowe, &QPushButton::clicked, this, [this] { soAkcja([this] { bGotoweClick(); }); });
    styl_->OnZmiana = [this] { Odswiez(); };
    Odswiez();
}

TeStyl::~TeStyl() { styl_->OnZmiana = nullptr; }

void TeStyl::Odswiez()
{
    QStringList l;
    l << QStringLiteral("Nazwa stylu: ") + styl_->Nazwa() << QStringLiteral("Tylko dla firmy (NIP): ") + styl_->NIP_Firmy()
      << QStringLiteral("Styl prawidłowy? ") + (styl_->OK() ? QStringLiteral("TAK") : QStringLiteral("nie"));
    if (!styl_->TylkoCzcionki())
        l << QString() << QStringLiteral("Marginesy druku: ") + styl_->Marginesy_pion()
          << QStringLiteral("Rozmiar netto: ") + styl_->Rozmiar_netto()
          << QStringLiteral("Marginesy druku w poziomie: ") + styl_->Marginesy_poziom()
          << QStringLiteral("Rozmiar netto w poziomie: ") + styl_->Rozmiar_poziom_netto();
    l << QString() << QStringLiteral("Tytuły: ") + styl_->opisCzcionki_Tytul() + QStringLiteral(", kolor ") +
                          styl_->opisKoloruCzcionki_Tytul()
      << QStringLiteral("Teksty: ") + styl_->opisCzcionki_Tekst() << QStringLiteral("Opisy: ") + styl_->opisCzcionki_Opis();
    if (!styl_->TylkoCzcionki())
        l << QString() << QStringLiteral("Plik logo: ") + styl_->Logo_plik() << QStringLiteral("Plik tła: ") + styl_->Tlo_plik();
    lbOpis->setText(l.join(QLatin1Char('\n')));
    pb->update();
}

void TeStyl::bMarginesyPionClick()
{
    styl_->UstawMarginesyPion(TeMarginesy::EdytujMarginesy(styl_->MarginesyPion()));
}

void TeStyl::bMarginesyPoziomClick()
{
    styl_->UstawMarginesyPoziom(TeMarginesy::EdytujMarginesy(styl_->MarginesyPoziom()));
}

void TeStyl::bGotoweClick()
{
    if (styl_->Nazwa().trimmed().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Styl musi mieć nazwę!")});
    styl_->Commit();
    accept();
}

bool TeStyl::Pokaz(TStyl* Styl, bool ReadOnly)
{
    if (!Styl)
        MsgErrorAbortJoin({QStringLiteral("Nie wskazano stylu. Nie mogę wyświetlić szczegółów!")});
    TeStyl okno(Styl, ReadOnly);
    return okno.exec() == QDialog::Accepted;
}

TeStyle::TeStyle(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Style wydruków"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    auto* bNowy = new QPushButton(QStringLiteral("Nowy na podstawie wybranego"), this);
    auto* bZmien = new QPushButton(QStringLiteral("Edytuj"), this);
    auto* bStandardowe = new QPushButton(QStringLiteral("Utwórz standardowe"), this);
    auto* bUsun = new QPushButton(QStringLiteral("Usuń"), this);
    bar->addWidget(bNowy);
    bar->addWidget(bZmien);
    bar->addStretch();
    bar->addWidget(bStandardowe);
    bar->addWidget(bUsun);
    layout->addLayout(bar);
    sg = new QTableWidget(this);
    sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg->setSelectionMode(QAbstractItemView::SingleSelection);
    sg->setAlternatingRowColors(true);
    sg->verticalHeader()->hide();
    layout->addWidget(sg, 1);
    auto edytuj = [this] {
        soAkcja([this] { TeStyl::Pokaz(WybranyStyl(), false); });
        Odswiez();
    };
    connect(bZmien, &QPushButton::clicked, this, edytuj);
    connect(sg, &QTableWidget::cellDoubleClicked, this, edytuj);
    connect(bUsun, &QPushButton::clicked, this, [this] {
        soAkcja([this] {
            TStyl* s = WybranyStyl();
            const QString drugi = s->Fabryczny()
                                      ? QStringLiteral("To jest styl fabryczny. Zostanie przywrócony przy kolejnej instalacji aplikacji.")
                                      : QStringLiteral("To jest Twój własny styl. Na pewno chcesz usunąć plik stylu?");
            if (MsgAskJoin({QString(QStringLiteral("Czy usunąć styl '") + s->Nazwa() + QStringLiteral("' ?")), QStringLiteral("\r\n"), drugi}))
                s->Usun();
        });
        Odswiez();
    });
    connect(bStandardowe, &QPushButton::clicked, this, [this] {
        soAkcja([this] {
            if (!MsgAskJoin({QStringLiteral("Czy utworzyć style standardowe?"), QStringLiteral("\r\n"),
                             QStringLiteral("Dodam tylko te style, których brakuje na liście. Żadne style nie zostaną usunięte.")}))
                return;
            UtworzStyleStandardowe();
            Odswiez();
        });
    });
    connect(bNowy, &QPushButton::clicked, this, [this] {
        soAkcja([this] {
            TStyl* s = WybranyStyl();
            const QString dzis = DateTimeText(0, QDateTimeToDateTime(platform::Clock::now()));
            TwoxFlexInputBoxResult r;
            woxInputBox(QStringLiteral("Nowy styl"), QStringLiteral("Nazwa stylu"), JoinScalarValues({s->Nazwa(), dzis}),
                        QStringLiteral("Tylko dla firmy o numerze NIP... (puste - dla wszystkich)"), QString(), QString(),
                        QString(), QString(), 0, QString(), Currency(), QString(), false, QString(), false, QString(), false, r);
            if (!r.ok)
                return;
            s->NowyNaPodstawie(r.text1, r.text2);
        });
        Odswiez();
    });
    // The popup menu repeats the bar's actions over the list.
    pm = new QMenu(this);
    connect(pm->addAction(QStringLiteral("Nowy styl na bazie wybranego")), &QAction::triggered, bNowy, &QPushButton::click);
    pm->addSeparator();
    connect(pm->addAction(QStringLiteral("Edytuj styl")), &QAction::triggered, bZmien, &QPushButton::click);
    connect(pm->addAction(QStringLiteral("Usuń")), &QAction::triggered, bUsun, &QPushButton::click);
    pm->addSeparator();
    connect(pm->addAction(QStringLiteral("Utwórz standardowe style")), &QAction::triggered, bStandardowe, &QPushButton::click);
    sg->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sg, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pm->popup(sg->viewport()->mapToGlobal(at)); });
    WczytajStyleRaz();
    Odswiez();
}

void TeStyle::Odswiez()
{
    const QStringList naglowki = NaglowkiListyStylow();
    const QList<int> szerokosci = SzerokosciListyStylow();
    sg->clear();
    sg->setColumnCount(naglowki.size());
    sg->setHorizontalHeaderLabels(naglowki);
    for (int c = 0; c < szerokosci.size(); ++c)
        sg->setColumnWidth(c, szerokosci[c]);
    const QList<TStyl*>& lista = ListaStylow();
    sg->setRowCount(lista.size());
    for (int r = 0; r < lista.size(); ++r) {
        QStringList cells = WierszListyStylow(*lista[r]);
        cells.prepend(QString::number(r + 1));
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(c == 14 ? QString() : cells[c]);
            if (c == 14)
                item->setBackground(QColor(lista[r]->Czcionka_Tytul_Kolor()));
            item->setData(Qt::UserRole, r);
            sg->setItem(r, c, item);
        }
    }
}

TStyl* TeStyle::WybranyStyl() const
{
    const int r = sg->currentRow();
    if (r < 0 || r >= ListaStylow().size())
        MsgErrorAbortJoin({QStringLiteral("Nie wybrano żadnego stylu!")});
    return ListaStylow().at(r);
}
