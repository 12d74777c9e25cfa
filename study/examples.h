// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "study/studyform.h"

// The six figure studies, one unit each.
namespace study {

std::unique_ptr<StudyForm> makeExample1Study();  // triangle ABC and its perpendicular bisectors
std::unique_ptr<StudyForm> makeExample2Study();  // parallelograms ABCD, AECF and BEDF
std::unique_ptr<StudyForm> makeExample3Study();  // the midpoints of a quadrilateral
std::unique_ptr<StudyForm> makeExample4Study();  // (OH) perpendicular to (CD)
std::unique_ptr<StudyForm> makeExample5Study();  // B, C and D aligned
std::unique_ptr<StudyForm> makeExample6Study();  // the altitudes of ACD

}  // namespace study
