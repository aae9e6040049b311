#pragma once

// The whole program on a fresh database in a temporary folder, for the reference data windows.
#include "ModalAnswers.h"
#include "OpenerRecorder.h"
#include "ProgramTeardown.h"
#include "Screenshots.h"
#include "TestProgramFolder.h"

#include "core/app/ZtSession.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/app/ZtStartup.h"
#include "ui/forms/TFrmAEditBase.h"
#include "ui/forms/TFrmAGridBase.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <memory>

class RefDataProgram
{
public:
    std::unique_ptr<TestProgramFolder> folder;
    std::unique_ptr<ModalAnswers> answers;
    std::unique_ptr<TFrmMainForm> main;
    OpenerRecorder reported;

    // A fresh folder and the running program, the About dialog answered.
    void start()
    {
        folder = std::make_unique<TestProgramFolder>();
        answers = std::make_unique<ModalAnswers>();
        reported = OpenerRecorder();
        main = ZtStartProgram(folder->path());
        QTRY_VERIFY(!answers->seen.isEmpty());
        answers->seen.clear();
        QApplication::setActiveWindow(main.get());
    }

    void stop()
    {
        answers->answers.clear();
        closeProgram(main);
        answers.reset();
        folder.reset();
    }

    void exec(const QString &sql) const { folder->exec(sql); }
    QVariantList values(const QString &sql) const { return folder->values(sql); }
    int count(const QString &sql) const { return folder->value(sql).toInt(); }

    // The open MDI window of a class, the last one opened first.
    template <class Window> Window *window() const
    {
        const QList<QMdiSubWindow *> list = main->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        for (auto it = list.crbegin(); it != list.crend(); ++it)
            if (auto *w = qobject_cast<Window *>((*it)->widget()))
                return w;
        return nullptr;
    }
    int windowCount() const { return int(main->mdiArea()->subWindowList().size()); }

    // Chooses a main-menu item as the user would.
    void choose(const QString &itemName) const
    {
        main->findChild<QAction *>(itemName)->trigger();
        QCoreApplication::processEvents();
    }

    QString errorLine() const { return main->errorLine(); }
    // The grid's text of a row and column (an invalid parent: top level).
    static QString cell(TFrmAGridBase *g, int row, int column, const QModelIndex &parent = {})
    {
        return g->model()->index(row, column, parent).data().toString();
    }
};
