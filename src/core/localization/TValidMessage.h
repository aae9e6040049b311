#pragma once

#include <QString>

// Validation messages of the field validator; each value's name is its code in
// ZtCode_VAL_MESSAGES.
enum TValidMessage
{
    vmNone,
    vmRequiredField,
    vmRequiredWarning,
    vmRequiresSelection,
    vmRequiredRelated,
    vmRecordNotFound,
    vmFieldIncomplete,
    vmAlphaNumUnderOnly,
    vmAlphaNumWithOther,
    vmAlphaNumMustStart,
    vmNoSpaces,
    vmMustExceedZero,
    vmNoNegative,
    vmExceedsMax,
    vmNegWarning,
    vmAlreadyExists,
    vmNoFillChars,
    vmGeoRangeLatitude,
    vmGeoRangeLongitude,
    vmGeoRangeMinutes,
    vmGeoRangeSeconds,
    vmSurveyFormNumberExists,
    vmPercentFormat9d99,
    vmPercentMaxRange,
    vmPercentIncrement05,
    vmIntRange0Thru3,
    vmIntRange0Thru5,
    vm2State,
    vm3State,
    vm3StateTipol,
    vmFontSizeRange,
    vmUniqueWithinGrid,
    vmGmapsUnableToSave,
    vmSumNotToBeGreaterThan1
};
constexpr int TValidMessageCount = vmSumNotToBeGreaterThan1 + 1;

// The value's name, for example "vmRequiredField".
QString ZtValidMessageName(TValidMessage message);
