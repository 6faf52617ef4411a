#include "modules/office/ui/woxOknaBiura.h"

#include "core/woxDefs.h"
#include "core/woxTypes.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

TwoxClickableLabel* EtykietaBiura(QWidget* rodzic, QBoxLayout* pasek, const char* nazwa, const QString& napis, TWoxGlyph glif,
                                  std::function<void()> akcja)
{
    return PrzyciskPaska(pasek, rodzic, napis, glif, std::move(akcja), nazwa, 90);
}

TwoxGrid* TabelaBiura(QWidget* rodzic, const char* nazwa, const QStringList& kolumny, std::initializer_list<int> szerokosci)
{
    auto* g = new TwoxGrid(rodzic);
    g->setObjectName(QString::fromLatin1(nazwa));
    g->SetColCount(int(kolumny.size()));
    g->SetColumnHeaders(kolumny);
    int i = 0;
    for (int s : szerokosci)
        g->SetColWidth(i++, s);
    g->Loaded();
    return g;
}

QAction* PozycjaBiura(QWidget* okno, QMenu* menu, const QString& napis, std::function<void()> akcja, const QKeySequence& skrot)
{
    QAction* a = menu->addAction(napis);
    if (!skrot.isEmpty())
        a->setShortcut(skrot);
    QObject::connect(a, &QAction::triggered, okno, [akcja = std::move(akcja)] { RunHandler(akcja); });
    return a;
}

QPlainTextEdit* PoleTekstuBiura(QWidget* rodzic, QBoxLayout* kolumna, const QString& etykieta, const char* nazwa,
                                int rozciagniecie)
{
    kolumna->addWidget(new QLabel(etykieta, rodzic));
    auto* e = new QPlainTextEdit(rodzic);
    e->setObjectName(QString::fromLatin1(nazwa));
    kolumna->addWidget(e, rozciagniecie);
    return e;
}

void WymagajDatyWykazu(TDateTime data, const QString& pole, const QString& wykaz)
{
    if (data != 0)
        return;
    // a field to fill is the user's to mend, not a fault: a plain message, and the window stays
    const QString tekst = QStringLiteral("Uzupełnij pole „%1”.").arg(pole) + QStringLiteral("\r\n") +
                          QStringLiteral("Wykaz „%1” pokazuje zapisy według tej daty: bez niej ten zapis nie byłby widoczny w "
                                         "żadnym wykazie.").arg(wykaz);
    MsgInfo(tekst);
    throw EAbort(tekst);
}

void WymagajWiersza(TwoxGrid* sg, const QString& co)
{
    if (!sg || !sg->CurrentObject())
        MsgErrorAbort(QStringLiteral("Zaznacz ") + co + QStringLiteral(" w tabeli."));
}
