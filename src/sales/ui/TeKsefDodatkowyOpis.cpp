/*
 * Runs a small modal window for one key and value pair, either new or picked from a list.
 * EdytujWpis splits a list entry for Edytuj, which fills the fields through Ustaw, waits for the
 * window to close and copies the texts out. Both fields share one refresh of counters and bars,
 * and the pair is checked before the window accepts it.
 */
#include "sales/ui/TeKsefDodatkowyOpis.h"

#include "sales/woxEdytorFaktury.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace {
constexpr int limitEdycjiOpisu = 256;
}

TeKsefDodatkowyOpis::TeKsefDodatkowyOpis(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeKsefDodatkowyOpis"));
    setWindowTitle(QStringLiteral("Dodatkowy opis"));
    setMinimumWidth(520);
    auto* u = new QVBoxLayout(this);
    auto pole = [&](const QString& caption, const char* nazwa, TwoxEdit*& edit, QLabel*& licznik, QProgressBar*& pasek) {
        edit = TwoxEdit::Opisany(this, caption, 0, limitEdycjiOpisu);
        edit->setObjectName(QString::fromLatin1(nazwa));
        edit->setMaxLength(limitEdycjiOpisu);
        u->addWidget(edit);
        licznik = new QLabel(QStringLiteral("max 256"), this);
        licznik->setAlignment(Qt::AlignRight);
        u->addWidget(licznik);
        pasek = new QProgressBar(this);
        pasek->setRange(0, 100);
        pasek->setTextVisible(false);
        pasek->setMaximumHeight(4);
        u->addWidget(pasek);
        // OdswiezLiczniki reads both fields, so no text may be set until both pole calls are done.
        edit->OnChange = [this](T_woxEdit*) { OdswiezLiczniki(); };
        // Outer spaces are trimmed once editing ends. setText() does not emit editingFinished, so
        // the handler cannot trigger itself.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            const QString t = edit->text().trimmed();
            if (t != edit->text())
                edit->setText(t);
            OdswiezLiczniki();
        });
    };
    pole(QStringLiteral("Klucz:"), "eKlucz", eKlucz, lbKlucz, pbKlucz);
    pole(QStringLiteral("Wartość:"), "eWartosc", eWartosc, lbWartosc, pbWartosc);
    auto* b = new QPushButton(QStringLiteral("Gotowe"), this);
    b->setObjectName(QStringLiteral("bGotowe"));
    b->setDefault(true);
    u->addWidget(b, 0, Qt::AlignRight);
    connect(b, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
}

void TeKsefDodatkowyOpis::Ustaw(const QString& klucz, const QString& wartosc)
{
    eKlucz->setText(klucz);
    eWartosc->setText(wartosc);
    OdswiezLiczniki();
}

void TeKsefDodatkowyOpis::OdswiezLiczniki()
{
    lbKlucz->setText(LicznikOpisu(eKlucz->text()));
    // QProgressBar ignores a value above its maximum and would keep the old bar, so 130 is cut to
    // 100.
    pbKlucz->setValue(std::min(100, ProcentOpisu(eKlucz->text())));
    lbWartosc->setText(LicznikOpisu(eWartosc->text()));
    pbWartosc->setValue(std::min(100, ProcentOpisu(eWartosc->text())));
}

void TeKsefDodatkowyOpis::bGotoweClick()
{
    // No result is tested here, so only an exception from the check keeps the window open.
    SprawdzWpisOpisu(eKlucz->text(), eWartosc->text());
    accept();
}

void TeKsefDodatkowyOpis::EdytujWpis(const QStringList& lista, int indeks, TKsefDodatkowyOpisRec& wynik)
{
    // An index outside the list, such as -1 or 3 in a list of three, opens an empty entry.
    if (indeks < 0 || indeks >= lista.size()) {
        Edytuj(QString(), QString(), lista, -1, wynik);
        return;
    }
    const auto para = RozdzielWpisOpisu(lista.at(indeks));
    Edytuj(para.first, para.second, lista, indeks, wynik);
}

void TeKsefDodatkowyOpis::Edytuj(const QString& klucz, const QString& wartosc, const QStringList&, int,
                                 TKsefDodatkowyOpisRec& wynik)
{
    // Reset first, so that cancelling leaves OK false and both texts empty; klucz and wartosc must
    // therefore not refer to strings inside wynik.
    wynik = TKsefDodatkowyOpisRec();
    TeKsefDodatkowyOpis okno;
    okno.Ustaw(klucz, wartosc);
    if (okno.exec() != QDialog::Accepted)
        return;
    wynik.OK = true;
    wynik.Klucz = okno.eKlucz->text();
    wynik.Wartosc = okno.eWartosc->text();
}
