#include "warehouse/woxTekstPDF.h"

#include "core/woxTypes.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include <memory>

namespace {

std::unique_ptr<poppler::document> pdfOtworz(const QString& plik)
{
    std::unique_ptr<poppler::document> d(poppler::document::load_from_file(plik.toStdString()));
    if (!d || d->is_locked())
        throw Exception(QStringLiteral("Nie można otworzyć pliku PDF: %1").arg(plik));
    return d;
}

std::unique_ptr<poppler::page> pdfStrona(poppler::document& d, int strona)
{
    if (strona < 1 || strona > d.pages())
        throw Exception(QStringLiteral("Dokument PDF nie ma strony %1.").arg(strona));
    std::unique_ptr<poppler::page> p(d.create_page(strona - 1));
    if (!p)
        throw Exception(QStringLiteral("Nie można odczytać strony %1 dokumentu PDF.").arg(strona));
    return p;
}

QString pdfTekst(const poppler::ustring& u)
{
    const poppler::byte_array b = u.to_utf8();
    return QString::fromUtf8(b.data(), qsizetype(b.size()));
}

} // namespace

QStringList TekstyStronPDF(const QString& plik)
{
    auto d = pdfOtworz(plik);
    QStringList strony;
    for (int i = 1; i <= d->pages(); ++i) {
        auto p = pdfStrona(*d, i);
        // The physical layout keeps the lines of the page as they are printed.
        strony << pdfTekst(p->text(poppler::rectf(), poppler::page::physical_layout));
    }
    return strony;
}

int LiczbaStronPDF(const QString& plik) { return pdfOtworz(plik)->pages(); }

QSizeF RozmiarStronyPDF(const QString& plik, int strona)
{
    auto d = pdfOtworz(plik);
    const poppler::rectf r = pdfStrona(*d, strona)->page_rect();
    return QSizeF(r.width(), r.height());
}

QString TekstWProstokaciePDF(const QString& plik, int strona, const QRectF& prostokat)
{
    auto d = pdfOtworz(plik);
    auto p = pdfStrona(*d, strona);
    const QRectF r = prostokat.normalized();
    return pdfTekst(p->text(poppler::rectf(r.x(), r.y(), r.width(), r.height()), poppler::page::physical_layout));
}
