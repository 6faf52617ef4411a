#include "ksef/client/ui/NawigacjaAP.h"

#include "core/woxJoin.h"
#include "ksef/client/apNawigacje.h"
#include "shell/woxStronaGlowna.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

std::function<void(TePaczkaKSEF*)> TePaczkaKSEF::ModalnyTest;

TePaczkaKSEF::TePaczkaKSEF(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TePaczkaKSEF"));
    setWindowTitle(QStringLiteral("Paczka danych KSEF"));
    auto* lay = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    lay->addWidget(pc);
    const auto strona = [this](const QString& tytul, std::initializer_list<std::pair<const char*, const char*>> pola) {
        auto* s = new QWidget(pc);
        auto* l = new QVBoxLayout(s);
        for (const auto& [nazwa, etykieta] : pola) {
            if (*etykieta)
                l->addWidget(new QLabel(QString::fromUtf8(etykieta), s));
            auto* m = new QPlainTextEdit(s);
            m->setObjectName(QString::fromLatin1(nazwa));
            m->setReadOnly(true);
            l->addWidget(m, 1);
            Memo[QString::fromLatin1(nazwa)] = m;
        }
        pc->addTab(s, tytul);
    };
    strona(QStringLiteral("Dane"), {{"eNumeryPESEL", "Numery PESEL:"}, {"eNumeryKSEF", "Numery KSEF:"}, {"eKontekst", "Kontekst:"},
                                    {"eNumeryNIP", "Numery NIP:"}, {"mClass", "Dane:"}, {"eNumeryFaktur", "Numery faktur:"}});
    Memo[QStringLiteral("mClass")]->setStyleSheet(QStringLiteral("background:#EFEFEF"));
    strona(QStringLiteral("Techniczne"), {{"eReqContent", ""}, {"eBody", "Odpowiedź:"}, {"eGET", "Parametry zapytania:"}});
    resize(430, 757);
}

void TePaczkaKSEF::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    Wypelnij();
}

void TePaczkaKSEF::UstawNawigacje(TNawigacjaAP* Wpis_)
{
    Wpis = Wpis_;
    if (!Wpis) {
        for (auto& [n, m] : Memo)
            m->clear();
        return;
    }
    Wypelnij();
}

void TePaczkaKSEF::Wypelnij()
{
    if (!Wpis)
        return;
    const TDaneKSEF* d = Wpis->Dane();
    QString klasa;
    if (d) {
        klasa = DebugMode ? JoinScalarValues({d->ClassType().Name(), QStringLiteral(" · "), d->OpisTekst()})
                                + QLatin1Char('\n') + Wpis->URI() + QStringLiteral("\n# parametry:\n") + d->TekstParametrow()
                                + QStringLiteral("\n# zapytanie:\n") + d->TekstZapytania() + QStringLiteral("\n# odpowiedź:\n")
                                + d->TekstOdpowiedzi()
                          : d->OpisTekst();
    } else if (DebugMode) {
        klasa = QStringLiteral("- brak klasy danych\n") + Wpis->URI();
    }
    Memo[QStringLiteral("mClass")]->setPlainText(klasa);
    const std::pair<const char*, QString> listy[] = {{"eKontekst", d ? d->KontekstTekst() : QString()},
                                                     {"eNumeryPESEL", d ? d->TekstNumerowPESEL() : QString()},
                                                     {"eNumeryNIP", d ? d->TekstNumerowNIP() : QString()},
                                                     {"eNumeryKSEF", d ? d->TekstNumerowKSEF() : QString()}};
    for (const auto& [nazwa, tekst] : listy) {
        QPlainTextEdit* m = Memo[QString::fromLatin1(nazwa)];
        m->setPlainText(tekst);
        m->setVisible(!tekst.isEmpty());
    }
    Memo[QStringLiteral("eGET")]->setPlainText(Wpis->ParsGET());
    Memo[QStringLiteral("eReqContent")]->setPlainText(Wpis->reqContent());
    Memo[QStringLiteral("eBody")]->setPlainText(Wpis->Odpowiedz());
}

bool TePaczkaKSEF::Pokaz(TNawigacjaAP& Wpis)
{
    TePaczkaKSEF f;
    f.Wpis = &Wpis;
    if (ModalnyTest) {
        f.show();
        ModalnyTest(&f);
        return f.result() == QDialog::Accepted;
    }
    return f.exec() == QDialog::Accepted;
}
