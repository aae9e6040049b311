#pragma once

#include "core/app/ZtColor.h"

#include <QString>
#include <QStringList>

// Order of day, month and year in displayed dates; doISO serves the "yyyy-mm-dd" form only.
enum TZtDateOrder
{
    doMDY,
    doDMY,
    doYMD,
    doISO
};

// The current user and the user's preferences; the initial values are the session defaults.
struct TRecCurrentUser
{
    QString UserID = QStringLiteral("IFP");
    int RecordID = 1;
    QString UserInitials = QStringLiteral("IFP");
    QString UserName = QStringLiteral("IFP User");
    QString Language = QStringLiteral("1");       // "1" English, anything else Italian
    QString InterfaceStyle = QStringLiteral("2"); // "1".."4"
    QString MenuStyle = QStringLiteral("4");      // "1".."9"; not touched by a reset
    bool UseShadows = false;
    bool HighlightTabs = true;
    QString SplitterStyle = QStringLiteral("1"); // "1".."4"
    QString ValWarnMode = QStringLiteral("1");   // "1" warnings first, "2" required immediately
    TColor HeaderColor = clNavy;
    TColor HeaderFontColor = clBtnFace;
    int CommentsFontSize = 10;
    QStringList FormSettings; // window-settings lines
};

// Values given to a new user row.
struct TRecUserDefaults
{
    QString Language = QStringLiteral("1");
    QString InterfaceStyle = QStringLiteral("2");
    QString MenuStyle = QStringLiteral("4");
    QString UseShadowsInd = QStringLiteral("N");
    QString HighlightTabsInd = QStringLiteral("Y");
    QString SplitterStyle = QStringLiteral("1");
    QString ValWarnMode = QStringLiteral("1");
    TColor HeaderColor = clNavy;
    TColor HeaderFontColor = clBtnFace;
    int CommentsFontSize = 10;
};

struct TRecSystem
{
    QString ApplicationTitle;
    TZtDateOrder DateOrder = doMDY;
};

// "Quorvel": the task-bar title and the first part of every message dialog caption.
QString ZtProgramTitle();

TRecCurrentUser &ZtCurrentUser();
TRecSystem &ZtSystem();
const TRecUserDefaults &ZtUserDefaults();

// Back to the defaults, not connected; the menu style is kept.
void ZtSessionReset(const QString &applicationTitle);
// "D" Day.Month.Year, "Y" Year.Month.Day, anything else Month.Day.Year.
void ZtSetDateOrder(const QString &code);
QString ZtDateOrderCode(TZtDateOrder order);
// Keys for new records before the database assigns one: -1, -2, ...
int ZtTempRecordId();
// Comment font sizes outside 6..22 read as 10.
int ZtValidCommentsFontSize(int size);
