/*
 * Compares two reference areas by value, member by member; operator!= in the class is the negation
 * of this result.
 */
#include "outside/streamer/RefArea.h"

bool CRefArea::operator==(const CRefArea& o) const
{
    // Coordinates must match exactly, with no tolerance. Members without effect at the moment
    // count too, such as columnFirstLetter while columnLabelKind is 0. A member added to the class
    // must be added here, or areas differing only in it compare equal.
    return areaOnly == o.areaOnly && rect.x1 == o.rect.x1 && rect.y1 == o.rect.y1 && rect.x2 == o.rect.x2 &&
           rect.y2 == o.rect.y2 && rowFirst == o.rowFirst && columnsOn == o.columnsOn && rowsOn == o.rowsOn &&
           columnCount == o.columnCount && rowCount == o.rowCount && columnLabelKind == o.columnLabelKind &&
           rowLabelKind == o.rowLabelKind && columnFirstLetter == o.columnFirstLetter &&
           rowFirstLetter == o.rowFirstLetter && columnFirstNumber == o.columnFirstNumber &&
           rowFirstNumber == o.rowFirstNumber && columnZeroPad == o.columnZeroPad && rowZeroPad == o.rowZeroPad &&
           columnDigits == o.columnDigits && rowDigits == o.rowDigits && skipLetters == o.skipLetters &&
           frameShown == o.frameShown && framePrinted == o.framePrinted && signsInside == o.signsInside &&
           verticalPriority == o.verticalPriority && lineColor == o.lineColor && labelColor == o.labelColor &&
           labelFace == o.labelFace && labelCharSet == o.labelCharSet && columnLabelPlace == o.columnLabelPlace &&
           rowLabelPlace == o.rowLabelPlace;
}
