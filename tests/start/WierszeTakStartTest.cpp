// The read-only yes/no rows that the editors show only for a record that has the mark: an
// advance invoice's duplicate, correction and EU marks, a VAT-UE declaration's filing and
// correction, a media price list that is in force. Each row is there exactly while its value is yes.
#include "GlowneOknoWTescie.h"

#include "core/woxDaty.h"
#include "documents/ui/TeZaliczka.h"
#include "documents/woxFaZaliczkowa.h"
#include "modules/housing/ui/TeWspolnota_Stawka.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "tax/ui/TeDeklaracja_VAT_UE.h"
#include "tax/woxDeklaracje.h"
#include "ui/woxPropGrid.h"

#include <QCoreApplication>
#include <QStringList>

#include <functional>
#include <gtest/gtest.h>

namespace {

class WierszeTakPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    WierszeTakPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Wiersze Tak"), QStringLiteral("Biuro Znaczników sp. z o.o."))
    {
    }
    static QStringList podpisy(std::initializer_list<const TwoxPropGrid*> siatki)
    {
        QStringList out;
        for (const TwoxPropGrid* g : siatki)
            for (int r = 0; r < g->Count(); ++r)
                out << g->CellText(0, r);
        return out;
    }
};

} // namespace

TEST_F(WierszeTakPoStarcie, YesNoRowsShowExactlyWhenTheirValueIsYes)
{
    // the captions each window shows for a record with the marks set, or with them clear
    const std::function<QStringList(bool)> zaliczka = [](bool tak) {
        TFaZaliczkowa z;
        z.SetDuplikat(tak);
        z.SetFakturaUnijna(tak);
        z.SetUslugi(tak);
        z.SetOdwrotneObciazenie(tak);
        TeZaliczka okno;
        okno.Ustaw(&z);
        okno.show();
        QCoreApplication::processEvents();
        const QStringList out = podpisy({okno.uf, okno.opcje});
        okno.close();
        return out;
    };
    const std::function<QStringList(bool)> korekta = [](bool tak) {
        TFaZaliczkowa z;
        z.SetKorekta(true);
        z.SetKorektaZbiorcza(tak);
        TeZaliczka okno;
        okno.Ustaw(&z);
        okno.show();
        QCoreApplication::processEvents();
        const QStringList out = podpisy({okno.uf});
        okno.close();
        return out;
    };
    const std::function<QStringList(bool)> deklaracja = [](bool tak) {
        TwoxVAT_UE d;
        d.SetZlozona(tak);
        d.SetUPO(tak ? QStringLiteral("UPO-2026-06") : QString());
        d.SetKorekta(tak);
        TeDeklaracja_VAT_UE okno;
        okno.UstawDeklaracje(&d);
        return podpisy({okno.pola});
    };
    // a price list in force has no successor; one that a later list replaced is not in force
    const std::function<QStringList(bool)> stawka = [](bool tak) {
        TWspolnota* w = TWspolnota::CreateZNazwa(QStringLiteral("Wspólnota Mieszkaniowa Znacznikowa"));
        BazaWspolnot()->AddItem(w);
        auto* stara = new TStawkaZaMedia(0, w);
        stara->SetWaznaOd(Date() - 400);
        w->StawkiZaMedia()->Add(stara);
        auto* nowa = new TStawkaZaMedia(0, w);
        nowa->SetWaznaOd(Date() - 30);
        w->StawkiZaMedia()->Add(nowa);
        TeWspolnota_Stawka okno;
        okno.Wczytaj(tak ? nowa : stara);
        return podpisy({okno.g});
    };
    const struct {
        const char* wiersz;
        const std::function<QStringList(bool)>* okno;
    } przypadki[] = {
        {"- duplikat", &zaliczka},      {"Faktura unijna", &zaliczka}, {"Usługi", &zaliczka},   {"Odwrotne obciążenie", &zaliczka},
        {"- zbiorcza", &korekta},       {"Złożona:", &deklaracja},     {"UPO:", &deklaracja},   {"Korekta:", &deklaracja},
        {"Aktywna", &stawka},
    };
    for (const auto& p : przypadki)
        for (const bool tak : {true, false}) {
            SCOPED_TRACE(std::string(p.wiersz) + (tak ? " tak" : " nie"));
            const QStringList wiersze = (*p.okno)(tak);
            EXPECT_EQ(wiersze.contains(QString::fromUtf8(p.wiersz)), tak) << wiersze.join(QLatin1Char('|')).toStdString();
        }
}
