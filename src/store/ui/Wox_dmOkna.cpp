#include "store/ui/Wox_dmOkna.h"

#include "core/woxDefs.h"
#include "core/woxStatus.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

std::function<void()> OdswiezStatusGlownegoOkna;

QString StatusOkna(const QString& className)
{
    QString name = className;
    if (name.startsWith(QLatin1String("Te"), Qt::CaseInsensitive))
        name.remove(0, 2);
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    return name + QStringLiteral("\r\nTrwa uruchamianie");
}

bool PokazOkno(const TFormClass& formClass)
{
    if (!formClass)
        return false;
    PokazStatus(StatusOkna(QString::fromLatin1(formClass.meta->className())), false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TwoxForm* form = nullptr;
    try {
        form = formClass.create(TwoxForm::MainForm);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    if (!form)
        return false;
    QWidget* main = TwoxForm::MainForm;
    try {
        if (main) {
            const QPoint origin = main->mapToGlobal(QPoint(0, 0));
            const bool sizeable = form->minimumSize() != form->maximumSize();
            if (sizeable && main->height() > 400) {
                form->setWindowState(Qt::WindowNoState);
                form->setGeometry(origin.x(), origin.y(), qMax(100, main->width() - 242), qMax(100, main->height() - 80));
            } else if (!sizeable) {
                QPoint p = form->pos();
                if (p.x() < origin.x())
                    p.setX(origin.x());
                if (p.y() < origin.y())
                    p.setY(origin.y());
                form->move(p);
            }
        }
    } catch (const std::exception&) {
        // fitting the window is a nicety
    }
    const bool ok = form->exec() == QDialog::Accepted;
    delete form;
    if (StatusHooks.UkryjPostep)
        StatusHooks.UkryjPostep();
    if (OdswiezStatusGlownegoOkna)
        OdswiezStatusGlownegoOkna();
    return ok;
}
