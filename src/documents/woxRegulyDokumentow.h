#pragma once
// What the document rules (numbering, working copies, corrections, clones, amounts due) need
// of higher areas: the input box of the windows, the payments window of the sales windows, and
// the cash receipts, electronic payments and late interest of the finance area. The start
// fills them; an empty one answers as its line says, so the rules run headless in tests.
#include "core/woxTypes.h"

#include <QList>
#include <QString>
#include <functional>

class TFaktura;
class T_WoxBaseObject;

// One question of the rules: a text, a tick box and a date, each shown only with a label.
struct TPytanieDokumentu {
    QString Tytul;
    QString EtykietaTekstu;
    QString Tekst;
    QString EtykietaZnacznika;
    bool Znacznik = false;
    QString EtykietaDaty;
    TDateTime Data = 0;
};

struct TRegulyDokumentowHooks {
    // Shows the box and writes the answers back; False when cancelled. Empty: cancelled.
    std::function<bool(TPytanieDokumentu& pytanie)> Zapytaj;
    // The payments window of the document; True when it closed with OK. Empty: False.
    std::function<bool(TFaktura& dokument)> OknoWplat;
    // The invoice editors of the sales windows: the KSeF editor for a KSeF-bound document, the
    // classic one for any other; True when closed with OK. Empty: the document cannot be edited.
    std::function<bool(TFaktura& dokument)> OknoFakturyKSEF;
    std::function<bool(TFaktura& dokument)> OknoFakturyKlasycznej;
    // The RR invoice's own editor; True when closed with OK. Empty: the document cannot be edited.
    std::function<bool(TFaktura& dokument)> OknoFakturyRR;
    // The window of the document's booking formula; True on OK. Empty: False.
    std::function<bool(TFaktura& dokument)> OknoFormulKsiegowania;
    // A cash receipt of the amount for the document, added through its editor; True when
    // added. Empty: refused with a message.
    std::function<bool(TFaktura& dokument, Currency kwota)> WystawKP;
    // The electronic payments of the document (by its GUID) that are not deleted, each in
    // złoty less its commission, summed. Empty: the store is absent and nothing counts.
    std::function<Currency(const QString& guidDokumentu)> PlatnosciElektroniczne;
    // The card and BLIK payments of the document (by its GUID) that are not deleted, for the
    // document's list of payments. Empty: none.
    std::function<QList<T_WoxBaseObject*>(const QString& guidDokumentu)> PlatnosciKartaDokumentu;
    // Late-payment interest of the document up to today; kind 3 statutory civil, 4 statutory
    // in commercial transactions. Empty: no interest.
    std::function<Currency(int rodzaj, TFaktura& dokument)> OdsetkiFaktury;
    // The electronic copy (XML and PDF) of a sales document just saved; a KSeF document gets
    // none. True when written. Empty: no copies are made.
    std::function<bool(TFaktura& dokument)> KopiaElektroniczna;
};
extern TRegulyDokumentowHooks RegulyDokumentowHooks;

// Interest kinds the documents ask for.
constexpr int OdsetkiUstawoweCywilne = 3;
constexpr int OdsetkiWTransakcjachHandlowych = 4;
