#include "ui/Slownik.h"

#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxStringList.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabel.h"
#include "ui/woxListBox.h"
#include "ui/woxMemo.h"
#include "ui/woxcolorbutton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

TeSlownik::TeSlownik(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("eSlownik"));
    setWindowTitle(QStringLiteral("Słownik"));
    SetBorderWidth(12);
    resize(621, 479);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* middle = new QHBoxLayout;
    auto* lista = new TwoxListbox(this);
    lista->SetBands(true);
    lb = lista;
    connect(lb, &QListWidget::itemDoubleClicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    mSlownik = new TwoxMemo(this);
    mSlownik->setFrameShape(QFrame::NoFrame);
    middle->addWidget(lb, 1);
    middle->addWidget(mSlownik, 1);
    layout->addLayout(middle, 1);
    auto* bottom = new QHBoxLayout;
    bEdytuj = new TWoxLabel(this);
    bEdytuj->SetCaption(QStringLiteral("Edytuj"));
    bEdytuj->SetGlyph(b_Zmien);
    bEdytuj->OnClick = [this](T_woxLabel*) { RunHandler([this] { bEdytujClick(); }); };
    bGotowe = new TwoxButton(this);
    bGotowe->setText(QStringLiteral("Wybierz"));
    bGotowe->SetColor(6017209);
    bGotowe->setFixedWidth(169);
    bGotowe->setDefault(true);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    bottom->addWidget(bEdytuj);
    bottom->addStretch(1);
    bottom->addWidget(bGotowe);
    layout->addLayout(bottom);
    OnShow = [this](TwoxForm*) { FormShow(); };
    SetWybor(false);
}

void TeSlownik::loadWords()
{
    const QStringList words = Slownik ? Slownik->ListaSlownika()->Lines() : QStringList();
    lb->clear();
    lb->addItems(words);
    mSlownik->setPlainText(words.join(QLatin1Char('\n')));
}

void TeSlownik::SetSlownik(T_Slownik* Value)
{
    Slownik = Value;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        loadWords();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    setWindowTitle(JoinScalarValues({QStringLiteral("Słownik"), QStringLiteral("·"), Value ? Value->NazwaSlownika() : QString()}));
    QApplication::restoreOverrideCursor();
}

void TeSlownik::SetWybor(bool Value)
{
    Wybor = Value;
    bGotowe->setText(Value ? QStringLiteral("Wybierz") : QStringLiteral("Gotowe"));
    lb->setVisible(Value);
    mSlownik->setVisible(!Value);
    bEdytuj->setVisible(true);
    if (Value)
        setWindowTitle(JoinScalarValues({Slownik ? Slownik->NazwaSlownika() : QString(), QStringLiteral("·"),
                                         QStringLiteral("Wybierz ze słownika")}));
}

void TeSlownik::SetWybrany(const QString& Text)
{
    lb->setCurrentItem(nullptr);
    lb->clearSelection();
    for (int i = 0; i < lb->count(); ++i)
        if (lb->item(i)->text().compare(Text, Qt::CaseInsensitive) == 0) {
            lb->setCurrentRow(i);
            return;
        }
}

QString TeSlownik::GetWybrany() const
{
    const QListWidgetItem* item = lb->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void TeSlownik::PositionAt(QWidget* Control)
{
    if (Control == Kontrolka)
        return;
    Kontrolka = Control;
    if (!Control)
        return;
    int border = 0;
    if (auto* edit = qobject_cast<QLineEdit*>(Control))
        border = edit->hasFrame() ? 1 : 0;
    const QPoint corner = Control->mapToGlobal(QPoint(Control->width() + border, Control->height() - border));
    move(corner.x() - width(), corner.y());
}

void TeSlownik::FormShow() { SetRefilled(true); }

void TeSlownik::bGotoweClick()
{
    if (!Wybor && Slownik) {
        const QString text = mSlownik->toPlainText();
        Slownik->ListaSlownika()->Assign(text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
    }
    accept();
}

void TeSlownik::bEdytujClick()
{
    if (!Slownik)
        return;
    // The nested editor changes the word list; both views reload it so that "Gotowe" here
    // does not write the older text back over those changes.
    if (Slownik->Edytuj())
        loadWords();
}

bool TeSlownik::Pokaz(T_Slownik* Slownik)
{
    auto w = std::make_unique<TeSlownik>();
    w->SetSlownik(Slownik);
    return w->exec() == QDialog::Accepted;
}

void TeSlownik::EdytujSlownikWartosc(T_Slownik* Slownik, const QString& Selected, const QString& Caption,
                                     QWidget* Control, TPickResult& Result)
{
    if (!Slownik)
        MsgErrorAbortJoin({QStringLiteral("Nie wskazano słownika!")});
    Result = TPickResult{};
    auto w = std::make_unique<TeSlownik>();
    w->SetSlownik(Slownik);
    w->SetWybor(true);
    w->SetWybrany(Selected);
    w->PositionAt(Control);
    if (!Caption.isEmpty())
        w->setWindowTitle(Caption);
    Result.Chosen = w->exec() == QDialog::Accepted;
    if (Result.Chosen)
        Result.Text = w->GetWybrany();
}
