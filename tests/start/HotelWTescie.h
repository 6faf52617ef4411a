#pragma once
// The hotel start tests' fixture: a hotel's fresh identity through the program's own start,
// whose message boxes are answered "yes" for the texts listed in tak; rooms and the basic price
// list are made directly in the hotel's stores.
#include "GlowneOknoWTescie.h"

#include "core/woxKwoty.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "store/woxBazaX1.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

// The main menu's item under its top menu.
inline QAction* hotelMenu(TeMain_WOX& okno, const QString& gora, const QString& pozycja)
{
    if (!okno.MainMenu1)
        return nullptr;
    for (QAction* a : okno.MainMenu1->actions())
        if (QString(a->text()).remove(QLatin1Char('&')) == gora && a->menu())
            for (QAction* b : a->menu()->actions())
                if (QString(b->text()).remove(QLatin1Char('&')) == pozycja)
                    return b;
    return nullptr;
}

inline Currency hotelKw(int zl) { return Currency::fromInt(zl); }

class HotelNaNowejTozsamosci : public GlowneOknoNaNowejTozsamosci {
protected:
    using GlowneOknoNaNowejTozsamosci::GlowneOknoNaNowejTozsamosci;
    bool odpowiedz(const QString& tresc) override
    {
        for (const QString& t : tak)
            if (tresc.startsWith(t))
                return true;
        return false;
    }
    static TPokoj* pokoj(const char* numer, int lozek = 2, int pietro = 0)
    {
        auto* p = new TPokoj();
        p->SetNumer(QString::fromLatin1(numer));
        p->SetIleLozek(lozek);
        p->SetPietro(pietro);
        BazaPokoi()->AddItem(p);
        return p;
    }
    // 150 zł a single room, 200 zł a double one, VAT 8 %, and the basic service's name.
    static void cennik()
    {
        THotel* h = BiezacyHotel();
        h->SetCena1(hotelKw(150));
        h->SetCena2(hotelKw(200));
        h->SetStawkaVAT(hotelKw(8));
        h->SetNazwa_UslugaPodstawowa(QStringLiteral("Usługa hotelowa"));
    }
    QStringList tak;
};
