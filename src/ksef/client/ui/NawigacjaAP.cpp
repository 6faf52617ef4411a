/*
 * Shows one log entry in read-only memos on two tabs. The constructor builds the memos and files
 * each in the Memo map under its object name, and Wypelnij later finds them by the same names, so
 * a name changed in one place has to change in the other. Filling needs Wpis to be set first, and
 * it runs both when the form is shown and when UstawNawigacje hands over another entry. The entry
 * is only pointed to, so it has to outlive its display here.
 */
#include "ksef/client/ui/NawigacjaAP.h"

#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "ksef/client/apNawigacje.h"
#include "shell/woxStronaGlowna.h"
#include "ui/woxMemo.h"
#include "ui/woxPageControl.h"

#include <QVBoxLayout>

std::function<void(TePaczkaKSEF*)> TePaczkaKSEF::ModalnyTest;

TePaczkaKSEF::TePaczkaKSEF(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TePaczkaKSEF"));
    setWindowTitle(QStringLiteral("Paczka danych KSEF"));
    auto* lay = new QVBoxLayout(this);
    pc = new TwoxPageControl(this);
    lay->addWidget(pc);
    // Each memo carries its caption in its own top band, so a hidden memo takes its caption along.
    const auto strona = [this](TWoxGlyph glif, const QString& tytul, std::initializer_list<std::pair<const char*, const char*>> pola) {
        auto* s = TwoxTabSheet::CreateCaptioned(pc, glif, tytul);
        auto* l = new QVBoxLayout(s);
        // An empty caption string leaves the memo without a label band, as for eReqContent. The
        // equal stretch of 1 shares the page height among the memos that are visible.
        for (const auto& [nazwa, etykieta] : pola) {
            auto* m = new TwoxMemo(s);
            m->setObjectName(QString::fromLatin1(nazwa));
            m->setReadOnly(true);
            if (*etykieta) {
                m->SetLabelInner(true);
                m->SetLabeled(true);
                m->SetLabelCaption(QString::fromUtf8(etykieta));
            }
            l->addWidget(m, 1);
            Memo[QString::fromLatin1(nazwa)] = m;
        }
        pc->AddSheet(s);
    };
    strona(b_KSEF2, QStringLiteral("Dane"),
           {{"eNumeryPESEL", "Numery PESEL:"}, {"eNumeryKSEF", "Numery KSEF:"}, {"eKontekst", "Kontekst:"}, {"eNumeryNIP", "Numery NIP:"},
            {"mClass", "Dane:"}, {"eNumeryFaktur", "Numery faktur:"}});
    Memo[QStringLiteral("mClass")]->SetColor(0xEFEFEF);
    strona(b_XML, QStringLiteral("Techniczne"), {{"eReqContent", ""}, {"eBody", "Odpowiedź:"}, {"eGET", "Parametry zapytania:"}});
    resize(430, 757);
}

void TePaczkaKSEF::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    Wypelnij();
}

// Used when the form stays open while the entry changes. Clearing happens here because Wypelnij
// returns at once without an entry and would leave the previous texts standing.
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
    // With DebugMode on, the description is followed by the address, parameters, request and
    // answer. With it off, only OpisTekst is shown, and an entry without parsed data gives an
    // empty text.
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
    for (const auto& [nazwa, tekst] : listy)
        Memo[QString::fromLatin1(nazwa)]->SetTextVisible(tekst);
    Memo[QStringLiteral("eGET")]->setPlainText(Wpis->ParsGET());
    Memo[QStringLiteral("eReqContent")]->setPlainText(Wpis->reqContent());
    Memo[QStringLiteral("eBody")]->setPlainText(Wpis->Odpowiedz());
}

bool TePaczkaKSEF::Pokaz(TNawigacjaAP& Wpis)
{
    // Wpis is set before the window appears because showEvent does the filling. With ModalnyTest
    // set, the form is shown without a modal loop, the hook acts on it, and the result it left
    // decides the answer.
    TePaczkaKSEF f;
    f.Wpis = &Wpis;
    if (ModalnyTest) {
        f.show();
        ModalnyTest(&f);
        return f.result() == QDialog::Accepted;
    }
    return f.exec() == QDialog::Accepted;
}
