// The PDF view module: Qt Pdf behind the classes of woxModulPdf.h. It links Qt and nothing of
// the program.
#include "ui/web/woxModulPdf.h"

#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPointF>
#include <QPointer>

namespace {

class WidokQt : public IwoxWidokPdf {
public:
    explicit WidokQt(QWidget* rodzic)
    {
        widok_ = new QPdfView(rodzic);
        widok_->setObjectName(QStringLiteral("widokPdf"));
        widok_->setDocument(&dokument_);
    }
    // the view goes first: a document dying under it tells it of its closing
    ~WidokQt() override { delete widok_.data(); }

    QAbstractScrollArea* Widok() const override { return widok_; }
    bool Otworz(const QString& Plik) override
    {
        dokument_.close();
        return dokument_.load(Plik) == QPdfDocument::Error::None;
    }
    void Zamknij() override { dokument_.close(); }
    bool Gotowy() const override { return dokument_.status() == QPdfDocument::Status::Ready; }
    int LiczbaStron() const override { return dokument_.pageCount(); }
    QSizeF RozmiarStrony(int Strona) const override { return dokument_.pagePointSize(Strona); }
    int BiezacaStrona() const override { return widok_->pageNavigator()->currentPage(); }
    void IdzDoStrony(int Strona) override
    {
        widok_->pageNavigator()->jump(Strona, QPointF(), widok_->pageNavigator()->currentZoom());
    }
    void UstawJednaStrone(bool Jedna) override
    {
        widok_->setPageMode(Jedna ? QPdfView::PageMode::SinglePage : QPdfView::PageMode::MultiPage);
    }
    void UstawDoSzerokosci(bool DoSzerokosci) override
    {
        widok_->setZoomMode(DoSzerokosci ? QPdfView::ZoomMode::FitToWidth : QPdfView::ZoomMode::Custom);
    }
    QMargins Marginesy() const override { return widok_->documentMargins(); }

private:
    QPdfDocument dokument_;
    QPointer<QPdfView> widok_;
};

class ModulQt : public IwoxModulPdf {
public:
    std::unique_ptr<IwoxWidokPdf> NowyWidok(QWidget* Rodzic) override { return std::make_unique<WidokQt>(Rodzic); }
};

} // namespace

extern "C" Q_DECL_EXPORT void* woxModulPdf(int Wersja)
{
    if (Wersja != WersjaModuluPdf)
        return nullptr;
    static ModulQt modul;
    return static_cast<IwoxModulPdf*>(&modul);
}
