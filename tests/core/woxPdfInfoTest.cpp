// A document's PDF counts as current only when it is not older than the document's last change.
#include "TestEnv.h"
#include "core/woxBaseObject.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class PdfDoc : public TWoxBaseObject {
public:
    QString file;
    QString GetPdfFileName() const override { return file; }
};

} // namespace

TEST(PdfFileInfo, CurrentOnlyWhenNotOlderThanTheLastChange)
{
    PdfDoc doc;
    doc.file = testenv::makeDir("pdf") + "/faktura.pdf";
    TwoxFileInfo info;
    doc.GetPdfFileInfo(info);
    EXPECT_FALSE(info.Ok);

    QFile f(doc.file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();
    doc.Znacznik().Stamp = Now() - 1.0;   // changed yesterday: the file is fresh
    doc.GetPdfFileInfo(info);
    EXPECT_TRUE(info.Ok);
    doc.Znacznik().Stamp = Now() + 1.0;   // changed after the file was made
    doc.GetPdfFileInfo(info);
    EXPECT_FALSE(info.Ok);
}
