#include "shell/ui/woxRejestrOkien.h"

#include <QHash>

namespace {

struct WpisOkna {
    QString nazwa;
    TFormClass forma;
};

QList<WpisOkna>& oknaRejestru()
{
    static QList<WpisOkna> lista;
    return lista;
}

int indeksOkna(const QString& klasa)
{
    const QList<WpisOkna>& l = oknaRejestru();
    for (int i = 0; i < l.size(); ++i)
        if (l[i].nazwa.compare(klasa, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

void ZarejestrujOkno(const QString& Klasa, const TFormClass& Forma)
{
    const int i = indeksOkna(Klasa);
    if (i >= 0)
        oknaRejestru()[i].forma = Forma;
    else
        oknaRejestru().append(WpisOkna{Klasa, Forma});
}

void ZarejestrujOknoZastepcze(const QString& Klasa, const TFormClass& Forma)
{
    if (indeksOkna(Klasa) < 0)
        ZarejestrujOkno(Klasa, Forma);
}

TFormClass FormaKlasy(const QString& Klasa)
{
    const int i = indeksOkna(Klasa);
    return i >= 0 ? oknaRejestru()[i].forma : TFormClass();
}

bool JestOkno(const QString& Klasa) { return indeksOkna(Klasa) >= 0; }

QString NazwaKlasyFormy(const QMetaObject* Meta)
{
    if (!Meta)
        return QString();
    for (const WpisOkna& w : oknaRejestru())
        if (w.forma.meta == Meta)
            return w.nazwa;
    return QString::fromLatin1(Meta->className());
}

QStringList ZarejestrowaneOkna()
{
    QStringList nazwy;
    for (const WpisOkna& w : oknaRejestru())
        nazwy << w.nazwa;
    return nazwy;
}

void WyrejestrujOkno(const QString& Klasa)
{
    const int i = indeksOkna(Klasa);
    if (i >= 0)
        oknaRejestru().removeAt(i);
}
