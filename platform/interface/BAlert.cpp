/*
 * Shows a modal message and reports the index of the chosen button. The constructor copies its
 * texts, and Go() sends them one of three ways: to the installed responder, to standard error when
 * there is no QApplication, or to a QMessageBox. The responder is shared by all alerts and guarded
 * by a mutex.
 */
#include "platform/interface/BAlert.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <mutex>

namespace {

std::mutex sResponderLock;
BAlert::Responder sResponder;

QMessageBox::Icon IconFor(alert_type type)
{
    switch (type) {
    case B_EMPTY_ALERT:
        return QMessageBox::NoIcon;
    case B_WARNING_ALERT:
        return QMessageBox::Warning;
    case B_STOP_ALERT:
        return QMessageBox::Critical;
    case B_INFO_ALERT:
    case B_IDEA_ALERT:
        break;
    }
    return QMessageBox::Information;
}

} // namespace

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, uint32 /*widthStyle*/, alert_type type)
    : fTitle(title ? title : ""), fText(text ? text : ""), fType(type)
{
    // The first null ends the list, so ("Yes", nullptr, "No") gives a single button.
    for (const char* label : {button0, button1, button2}) {
        if (label == nullptr)
            break;
        fButtons.emplace_back(label);
    }
    // Go() relies on there being at least one button, as it calls buttons.back().
    if (fButtons.empty())
        fButtons.emplace_back("OK");
}

BAlert::~BAlert() = default;

void BAlert::SetResponder(Responder responder)
{
    std::lock_guard<std::mutex> lock(sResponderLock);
    sResponder = std::move(responder);
}

int32 BAlert::Go()
{
    Responder responder;
    {
        // Copied under the lock but called after its release, so a responder may itself call
        // SetResponder() or show another alert without deadlock.
        std::lock_guard<std::mutex> lock(sResponderLock);
        responder = sResponder;
    }
    int32 answer = 0;
    if (responder) {
        answer = responder(Shown{fTitle, fText, fButtons, fType});
    } else if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        // No GUI to show it on (a command-line tool): say it on standard error.
        fprintf(stderr, "%s: %s\n", fTitle.c_str(), fText.c_str());
    } else {
        QMessageBox box(IconFor(fType), QString::fromStdString(fTitle),
                        QString::fromStdString(fText));
        std::vector<QPushButton*> buttons;
        for (const std::string& label : fButtons)
            buttons.push_back(box.addButton(QString::fromStdString(label),
                                            QMessageBox::ActionRole));
        // The last button is the default one, as it stands rightmost; Escape picks it too.
        box.setDefaultButton(buttons.back());
        box.setEscapeButton(buttons.back());
        box.exec();
        // Stands when clickedButton() matches none of ours: with three buttons the answer is then
        // 2.
        answer = static_cast<int32>(buttons.size()) - 1;
        for (size_t i = 0; i < buttons.size(); i++) {
            if (box.clickedButton() == buttons[i])
                answer = static_cast<int32>(i);
        }
    }
    // The alert must therefore come from new and must not be touched after Go().
    delete this;
    return answer;
}
