/*
 * Exports an X1 store in two ways: the client data of its objects as XML text built in memory, and
 * the objects themselves as a JSON file. Both load the store first, because the objects are read
 * from its list. The JSON export hands back a result that KomunikatEksportuJSON turns into the
 * message for the user.
 */
#include "admin/woxEksportBazyX1.h"

#include "admin/woxDef_Dane2.h"
#include "core/woxBaseObject.h"
#include "core/woxDane.h"
#include "core/woxFolder.h"
#include "core/woxIndeks.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxTeksty.h"
#include "core/woxXmlDoc.h"
#include "core/woxZnaki.h"
#include "store/woxBazaX1.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

QString NazwaXMLBazy(const TBazaX1& store) { return MakeSlug(store.GetNazwaWyswietlana()); }

QString EksportBazyDoXML(TBazaX1& store)
{
    TXmlDocument doc;
    // XML 1.0 is the version every reader takes; a declaration naming any other number makes
    // the file unreadable to them.
    doc.Version = QStringLiteral("1.0");
    doc.Encoding = QStringLiteral("utf-8");
    doc.Readable = true;
    TXmlNode* root = doc.NewRoot(NazwaXMLBazy(store));
    store.WczytajJesliTrzeba();
    const int count = store.Count();
    for (int i = 0; i < count && i < store.ItemCount(); ++i) {
        auto* obj = dynamic_cast<TWoxBaseObject*>(store.GetItem(i));
        if (!obj)
            continue;
        // A new record for each object: one without an index or a client then gives an empty
        // element and not the fields of the client before it.
        TDane2 dane;
        TIndeks* ix = obj->GetIndeks();
        if (auto* klient = ix ? dynamic_cast<TDane*>(ix->Client()) : nullptr)
            dane.AssignFrom(*klient);
        dane.ZapiszPola(root->NodeNew(obj->ClassName()));
    }
    return QString::fromUtf8(doc.SaveToBytes());
}

QString PlikJSONBazy(const TBazaX1& store)
{
    // The store's own extension stays in the name, so "faktury.wox" gives "faktury.wox.json".
    return QDir(TWoxFolder::GetPath(29)).filePath(QFileInfo(store.Plik()).fileName() + QStringLiteral(".json"));
}

TExportDataSetResult EksportBazyDoJSON(TBazaX1& store, const QString& fileName)
{
    store.WczytajJesliTrzeba();
    TExportDataSetResult result;
    TWoxChilkat::ListaDoJSON(&store, fileName, result, QString(), 3);
    return result;
}

QString KomunikatEksportuJSON(const QString& fileName, const TExportDataSetResult& result)
{
    const QString nl = QStringLiteral("\r\n");
    // The writer's report can be long, so it goes through ShortenText with a limit of 255 before
    // it is shown.
    if (!result.Ok)
        return JoinValues(QStringLiteral(" "), {QStringLiteral("Plik JSON nie został zapisany."), nl, fileName, nl,
                                                 ShortenText(255, result.Komunikaty)});
    return JoinValues(QStringLiteral(" "), {QStringLiteral("Plik JSON został zapisany."), nl, fileName, nl,
                                             SizeTextShort64(QFileInfo(fileName).size()), nl,
                                             QStringLiteral("Ilość pozycji:"), result.Ile});
}
