// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>
#include <span>

#include "toolkit/layout.h"

// The controls that handlers reach by their stored name, each declared once with the kind its
// layout must give it, and the set each kind of window uses. The content test checks every
// registered form's set against its stored layout.
namespace app {

struct ControlRole {
    QStringView name;
    toolkit::ControlKind kind;
};

using ControlRoles = std::span<const ControlRole>;

namespace roles {

using toolkit::ControlKind;

// CONTINUER: the way on from an activity, and out of the introduction.
inline constexpr ControlRole kContinue{u"Command1", ControlKind::CommandButton};
// The line where a study, a diagram or a proof speaks to the pupil.
inline constexpr ControlRole kMessage{u"Text1", ControlKind::TextBox};
// REFAIRE: a study starts again.
inline constexpr ControlRole kRedo{u"Command2", ControlKind::CommandButton};
// VERIFIER: a proof is marked.
inline constexpr ControlRole kVerify{u"Command2", ControlKind::CommandButton};
// The exercise's statement, and the label "ENONCE" above it.
inline constexpr ControlRole kStatement{u"Text2", ControlKind::TextBox};
inline constexpr ControlRole kStatementLabel{u"Text3", ControlKind::TextBox};
// The about box's text, set from the build's contact lines.
inline constexpr ControlRole kAboutText{u"Text1", ControlKind::TextBox};
// The main menu's title picture, stretched over the screen.
inline constexpr ControlRole kTitlePicture{u"Image1", ControlKind::Image};

// What each kind of window uses.
inline constexpr ControlRole kStudy[] = {kContinue, kRedo, kMessage};
inline constexpr ControlRole kDiagram[] = {kContinue, kMessage, kStatement, kStatementLabel};
inline constexpr ControlRole kWriting[] = {kContinue, kVerify, kMessage, kStatement};
inline constexpr ControlRole kWrapUpFigure[] = {kContinue};
inline constexpr ControlRole kIntroduction[] = {kContinue};
inline constexpr ControlRole kAbout[] = {kAboutText};
inline constexpr ControlRole kMainMenu[] = {kTitlePicture};

}  // namespace roles
}  // namespace app
