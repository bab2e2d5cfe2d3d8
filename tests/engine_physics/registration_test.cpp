/*
 * Builds physics components the way content does, by type name and JSON fields, and checks what
 * comes out. Build finds the type in the registry, creates the component while waking is
 * suspended, reads each field into it and then lets it wake. The tests then look at the fields, at
 * the failures gathered by the context and, for a box, at whether a raycast finds it where its
 * fields put it.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace tf {
namespace {

// The fields used here are plain numbers, vectors and flags, so every lookup can come back empty.
// Fail only collects messages, which lets a test assert that reading raised none.
class NoContext : public FieldContext {
 public:
  Object* FindObject(std::string_view) override { return nullptr; }
  std::shared_ptr<Asset> FindAsset(std::string_view, const TypeInfo*) override { return nullptr; }
  std::string ResolvePath(std::string_view) override { return {}; }
  void Fail(std::string_view what) override { failures.emplace_back(what); }
  std::vector<std::string> failures;
};

// Content builds components by type name and sets their fields before they wake.
Component& Build(World& world, std::string_view type, const Json& fields, NoContext& ctx) {
  const TypeInfo* info = TypeRegistry::Instance().Find(type);
  EXPECT_NE(info, nullptr) << type;
  world.SuspendAwake();
  Object& o = world.CreateObject(std::string(type));
  Component* c = info->create(o);
  for (const auto& [name, value] : fields.items()) {
    const FieldInfo* f = TypeRegistry::FindField(info, name);
    EXPECT_NE(f, nullptr) << name;
    // An unknown name fails the test but is skipped here, so the remaining fields are still read.
    if (f) f->read(c, value, ctx);
  }
  world.ResumeAwake();
  return *c;
}

TEST(PhysicsRegistration, BoxColliderFromContentIsIndexedWithItsFields) {
  World world;
  NoContext ctx;
  auto& box = dynamic_cast<BoxCollider&>(
      Build(world, "BoxCollider", Json{{"center", {0, 0, 1}}, {"size", {2, 2, 2}}, {"isTrigger", true}}, ctx));
  EXPECT_TRUE(ctx.failures.empty());
  EXPECT_EQ(box.center, Vec3(0, 0, 1));
  EXPECT_EQ(box.size, Vec3(2, 2, 2));
  EXPECT_TRUE(box.isTrigger);
  RaycastHit hit;
  // Centre 1 and size 2 put the box between z = 0 and z = 2, so a ray from z = 10 towards -z meets
  // it after 10 - 2 = 8 units. The mask 1u selects layer 0 alone.
  ASSERT_TRUE(Physics::Raycast(world, {0, 0, 10}, {0, 0, -1}, Physics::kInfinity, 1u, hit));
  EXPECT_FLOAT_EQ(hit.distance, 8.f);
  EXPECT_TRUE(box.Type()->IsA(Collider::StaticType()));
}

TEST(PhysicsRegistration, RigidbodyFromContent) {
  World world;
  NoContext ctx;
  auto& body = dynamic_cast<Rigidbody&>(
      Build(world, "Rigidbody", Json{{"useGravity", false}, {"isKinematic", false}, {"mass", 2.5}}, ctx));
  EXPECT_TRUE(ctx.failures.empty());
  EXPECT_FALSE(body.useGravity);
  EXPECT_FALSE(body.isKinematic);
  EXPECT_FLOAT_EQ(body.mass, 2.5f);
}

TEST(PhysicsRegistration, ColliderBaseCannotBeBuiltAlone) {
  const TypeInfo* base = TypeRegistry::Instance().Find("Collider");
  ASSERT_NE(base, nullptr);
  EXPECT_FALSE(base->create);
}

}  // namespace
}  // namespace tf
