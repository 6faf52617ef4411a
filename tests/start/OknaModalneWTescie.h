#pragma once
// Answers for the modal windows a start test's road opens, so that no test hangs on one: a
// window is answered once (a property on the window marks it: a freed window's address can come back
// as the next dialog's), when it shows and runs its own loop; a dialog nobody answers is
// cancelled.
#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

// Answers each modal window of the given class with its step, in the order the steps were
// given; a dialog of no awaited class is cancelled and noted, or left to the test (Zostaw).
class OdpowiedzKolejnymOknom {
public:
    enum Inne { Anuluj, Zostaw };
    explicit OdpowiedzKolejnymOknom(Inne inne = Anuluj)
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this, inne] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || !w->property("odpowiedziano").isNull())
                return;
            for (int i = 0; i < kroki_.size(); ++i)
                if (w->inherits(kroki_[i].first.toLatin1().constData())) {
                    w->setProperty("odpowiedziano", true);
                    otwarte << QString::fromLatin1(w->metaObject()->className());
                    QTimer::singleShot(0, w, [krok = kroki_.takeAt(i).second, w] { krok(w); });
                    return;
                }
            if (auto* d = qobject_cast<QDialog*>(w); d && inne == Anuluj) {
                w->setProperty("odpowiedziano", true);
                nieoczekiwane << QString::fromLatin1(w->metaObject()->className());
                QTimer::singleShot(0, d, [d] { d->reject(); });
            }
        });
        timer_.start();
    }
    void Dodaj(const char* klasa, std::function<void(QWidget*)> krok) { kroki_.append({QString::fromLatin1(klasa), std::move(krok)}); }
    int Pozostalo() const { return int(kroki_.size()); }
    // The classes still awaited, in turn.
    QStringList Pozostale() const
    {
        QStringList l;
        for (const auto& k : kroki_)
            l << k.first;
        return l;
    }
    // The awaited windows answered, and the dialogs cancelled, by class in turn.
    QStringList otwarte, nieoczekiwane;

private:
    QList<QPair<QString, std::function<void(QWidget*)>>> kroki_;
    QTimer timer_;
};

// Hands each modal window to obsluz; a dialog it does not take (it returns false), or any
// dialog without obsluz, is cancelled.
class OdpowiedzOknomModalnym {
public:
    explicit OdpowiedzOknomModalnym(std::function<bool(QWidget*)> obsluz)
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this, obsluz = std::move(obsluz)] {
            QWidget* okno = QApplication::activeModalWidget();
            if (!okno || !okno->isVisible() || !okno->property("odpowiedziano").isNull())
                return;
            okno->setProperty("odpowiedziano", true);
            otwarte << QString::fromLatin1(okno->metaObject()->className());
            if (!obsluz || !obsluz(okno))
                if (auto* d = qobject_cast<QDialog*>(okno))
                    QTimer::singleShot(0, d, [d] { d->reject(); });
        });
        timer_.start();
    }
    // The windows seen, by class in turn.
    QStringList otwarte;

private:
    QTimer timer_;
};
