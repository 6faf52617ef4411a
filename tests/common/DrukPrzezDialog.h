#pragma once
// A print job taken as a user takes it: in the preview window "Drukuj", then in the system's
// print dialog the entry "Print to File (PDF)" ("Drukuj do pliku (PDF)") with a file name, and
// the dialog's print button. Any other modal window met on the way is cancelled and noted.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class DrukujDoPlikuPrzezDialog {
public:
    explicit DrukujDoPlikuPrzezDialog(const QString& plik) : plik_(plik)
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || !w->property("drukPrzezDialog").isNull())
                return;
            w->setProperty("drukPrzezDialog", true);
            otwarte << QString::fromLatin1(w->metaObject()->className());
            if (auto* d = qobject_cast<QPrintDialog*>(w)) {
                QTimer::singleShot(0, d, [this, d] { wybierzPlik(d); });
                return;
            }
            if (w->inherits("TePodgladWydruku")) {
                for (auto* b : w->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("Drukuj")) {
                        QTimer::singleShot(0, b, [b] { b->click(); });
                        return;
                    }
            }
            if (auto* d = qobject_cast<QDialog*>(w))
                QTimer::singleShot(0, d, [d] { d->reject(); });
        });
        timer_.start();
    }
    // The modal windows met, by class in turn; whether the dialog offered printing to a file.
    QStringList otwarte;
    bool bylPlik = false;

private:
    void wybierzPlik(QPrintDialog* d)
    {
        // the printers' list ends with the file entry, whatever the language of its text
        for (auto* c : d->findChildren<QComboBox*>())
            for (int i = c->count() - 1; i >= 0; --i)
                if (c->itemText(i).contains(QStringLiteral("PDF"))) {
                    c->setCurrentIndex(i);
                    bylPlik = true;
                    break;
                }
        for (auto* e : d->findChildren<QLineEdit*>())
            if (e->objectName() == QStringLiteral("filename"))
                e->setText(plik_);
        d->accept();
    }

    QString plik_;
    QTimer timer_;
};
