#pragma once
// "Paczka danych KSEF": one download-log entry of the web application, its parsed numbers and
// description on one page and its request, answer and query parameters on the other.
#include "ui/woxForm.h"

#include <functional>
#include <map>

class TNawigacjaAP;
class TwoxMemo;
class TwoxPageControl;

class TePaczkaKSEF : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePaczkaKSEF(QWidget* owner = nullptr);
    static bool Pokaz(TNawigacjaAP& Wpis);
    // Shows an entry; none clears every memo.
    void UstawNawigacje(TNawigacjaAP* Wpis);
    void Wypelnij();

    TNawigacjaAP* Wpis = nullptr;
    TwoxPageControl* pc = nullptr;
    // by control name: eNumeryPESEL, eNumeryKSEF, eKontekst, eNumeryNIP, mClass, eNumeryFaktur,
    // eReqContent, eBody, eGET
    std::map<QString, TwoxMemo*> Memo;

    static std::function<void(TePaczkaKSEF*)> ModalnyTest;

protected:
    void showEvent(QShowEvent* e) override;
};
