#pragma once

#include "core/app/ZtMessages.h"
#include "ui/forms/TFrmAABase.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

// Answers the modal dialogs a test provokes, in order, and records what each one showed.
class ModalAnswers
{
public:
    struct Seen
    {
        QString className;
        QString title;
        QString text; // the message or error text
    };
    using Answer = std::function<void(TFrmAABase *)>;

    ModalAnswers()
    {
        TFrmAABase::setModalHook([this](TFrmAABase *d) {
            QString text;
            for (const char *name : {"LblMessage", "LblErrorMessage"})
                if (auto *l = d->findChild<QLabel *>(QLatin1String(name)))
                    text = l->text();
            seen << Seen{QLatin1String(d->metaObject()->className()), d->windowTitle(), text};
            QPointer<TFrmAABase> dialog(d);
            if (!answers.isEmpty())
                answers.takeFirst()(d);
            // An answer that failed half-way must not leave the test waiting on the dialog.
            if (dialog && dialog->isModalRunning() && dialog->modalResult() == mrNone &&
                dialog->isVisible()) {
                dialog->Saved = true;
                dialog->close();
                if (dialog && dialog->isModalRunning() && dialog->modalResult() == mrNone)
                    dialog->setModalResult(mrCancel);
            }
        });
    }
    ~ModalAnswers() { TFrmAABase::setModalHook({}); }
    ModalAnswers(const ModalAnswers &) = delete;
    ModalAnswers &operator=(const ModalAnswers &) = delete;

    // Ends the dialog with a modal result.
    static Answer result(int modalResult)
    {
        return [modalResult](TFrmAABase *d) { d->setModalResult(modalResult); };
    }
    // Clicks the named button.
    static Answer click(const QString &objectName)
    {
        return [objectName](TFrmAABase *d) {
            if (auto *b = d->findChild<QAbstractButton *>(objectName))
                b->click();
        };
    }

    QStringList classes() const
    {
        QStringList names;
        for (const Seen &s : seen)
            names << s.className;
        return names;
    }

    QList<Seen> seen;
    QList<Answer> answers;
};
