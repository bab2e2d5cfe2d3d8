#pragma once
// Characters drawn without meshes or clips: a figure of simple body parts (legs in two pieces,
// torso, arms, head, eyes, hair) moved procedurally to show the state its animation
// controller is playing.
//
// A figure stands with its feet at its object's origin, faces the object's +z and is a little
// more than one world unit tall at scale 1 (a tile is one unit across). Which pose a state shows,
// and whether mirrored, the controller file says for each state ("pose", "mirrored").
#include <string_view>
#include <vector>

#include "engine/animation/animator_pose.h"
#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"

namespace tf::platform {

using FigurePose = AnimatorPose;

struct FigureStyle {
  Color shirt{0.93f, 0.45f, 0.2f, 1.f};
  Color trousers{0.25f, 0.3f, 0.45f, 1.f};
  Color skin{0.98f, 0.8f, 0.64f, 1.f};
  Color hair{0.3f, 0.2f, 0.14f, 1.f};
  bool female = false;
};

// The avatar names the body: one containing "female" (any case) has long hair and a skirt.
// `shirt` is the figure's own colour (from its MeshRenderer, when it has one).
FigureStyle StyleForAvatar(std::string_view avatar, Color shirt);

struct BodyPart {
  PrimitiveMesh mesh = PrimitiveMesh::Sphere;
  Mat4 local{1.f};  // in the figure's space
  Color color;
};

// The joint angles of one moment (degrees; a positive swing moves a limb forward, a positive
// knee folds the shin back).
struct FigureJoints {
  float drop = 0.f;  // how far the hips sink from standing
  float lean = 0.f;  // upper body forward
  float hip[2] = {0.f, 0.f};
  float knee[2] = {0.f, 0.f};
  float shoulder[2] = {0.f, 0.f};
  float spread[2] = {8.f, 8.f};  // arms away from the body
  float head = 0.f;               // nod forward
  float shake = 0.f;              // sideways tremble, world units
  float scale = 1.f;              // the whole figure (walking away shrinks it)
};

// `time` is the state's normalised time: one walking cycle per pass through the state, the
// one-off moves (standing up, walking away) play from 0 to 1.
FigureJoints JointsFor(FigurePose pose, float time, bool mirrored);

// Appends the body parts for these joints.
void BuildFigure(const FigureJoints& joints, const FigureStyle& style, std::vector<BodyPart>& out);

// Figure dimensions, for the renderer's blob shadow and for tests.
inline constexpr float kFigureHipHeight = 0.48f;
inline constexpr float kFigureThigh = 0.24f;
inline constexpr float kFigureShin = 0.24f;
inline constexpr float kFigureHeight = 1.15f;  // to the top of the hair

}  // namespace tf::platform
