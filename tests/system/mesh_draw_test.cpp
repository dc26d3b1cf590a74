// Meshes drawn on a real driver (Mesa, headless under SDL's offscreen video driver): a sphere
// found on screen where its disc is, the four cull modes and an unknown one, accumulating
// draw-time copies, instancing, the parent transform chain (a cycle included), and the
// built-in GLSL programs compiling once per change.
//
// The view is orthographic, 8 x 6 units over 640 x 480 pixels (80 pixels per unit), looking
// down -z; meshes are drawn unlit and untextured in white on black.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "mesh/mesh_node.h"
#include "mesh/mesh_ops.h"
#include "platform/display.h"
#include "platform/embedded_resources.h"
#include "platform/resources.h"
#include "scene/active_registry.h"
#include "scene/scene_state.h"
#include "shell/graphics.h"
#include "system/gl_suite.h"

namespace orvane {
namespace {

using Params = std::initializer_list<std::pair<int, float>>;

void addOp(PtrList<Operation>& list, std::uint8_t type, Params params = {}) {
    auto op = std::make_unique<Operation>();
    op->word = OP_ENABLED | type;
    for (const auto& [index, value] : params) op->setParam(index, value);
    list.append(std::move(op));
}

class MeshDraw : public test::GlSuite {
protected:
    void SetUp() override {
        ASSERT_TRUE(ready);
        sceneState.reset(&registry, {}, captureTexture.get());
        glViewport(0, 0, 640, 480);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-4, 4, -3, 3, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        setTextureUnits(false, false);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glColor3f(1, 1, 1);
        clearScreen();
    }
    void TearDown() override {
        sceneState.reset();
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    static void clearScreen() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(0.9f, 0.87f, 0.86f, 1.0f);  // the context's initial clear colour
    }

    // Whether the pixel at scene position (x, y) is white.
    static bool lit(float x, float y) {
        std::array<GLubyte, 4> rgba{};
        glReadBuffer(GL_BACK);
        glReadPixels(static_cast<GLint>((x + 4.0f) * 80.0f), static_cast<GLint>((y + 3.0f) * 80.0f), 1, 1, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba.data());
        return rgba[0] > 200 && rgba[1] > 200 && rgba[2] > 200;
    }

    MeshNode& addMesh() { return *registry.list(NodeCategory::Mesh).append(std::make_unique<MeshNode>()); }

    // A w x h grid facing +z, built and uploaded.
    MeshNode& addSquare(float w, float h, Params anim = {}) {
        MeshNode& mesh = addMesh();
        addOp(mesh.buildOps, MESH_GRID, {{0, 1}, {1, 1}, {3, w * 32}, {4, h * 32}});
        addOp(mesh.buildOps, MESH_NORMALS, {{0, 1}});
        if (anim.size() > 0) addOp(mesh.animOps, MESH_TRANSFORM, anim);
        mesh.build();
        return mesh;
    }

    static std::array<float, 16> modelView() {
        std::array<float, 16> m{};
        glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
        return m;
    }

    NodeRegistry registry;
};

TEST_F(MeshDraw, SphereCoversItsDiscAndNothingElse) {
    MeshNode& sphere = addMesh();
    addOp(sphere.buildOps, MESH_SPHERE, {{0, 24}, {1, 16}, {3, 64}});  // radius 2
    addOp(sphere.buildOps, MESH_NORMALS, {{0, 1}});
    sphere.build();
    ASSERT_NE(sphere.geometry.vertexBuffer, 0u);
    ASSERT_NE(sphere.geometry.indexBuffer, 0u);
    EXPECT_EQ(sphere.geometry.vertexCount(), 6 * 24 * 16);
    sphere.draw();
    for (const auto& [x, y] :
         {std::pair{0.0f, 0.0f}, {1.85f, 0.0f}, {-1.85f, 0.0f}, {0.0f, 1.85f}, {0.0f, -1.85f}, {1.3f, 1.3f}})
        EXPECT_TRUE(lit(x, y)) << x << ", " << y;
    for (const auto& [x, y] : {std::pair{2.15f, 0.0f}, {0.0f, -2.15f}, {1.5f, 1.5f}, {-3.9f, 2.9f}})
        EXPECT_FALSE(lit(x, y)) << x << ", " << y;
    GLint culling = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &culling);
    EXPECT_EQ(culling, GL_BACK);
}

TEST_F(MeshDraw, CullModesChooseWhichFacesAreDrawn) {
    struct Case {
        std::int32_t mode;
        bool front, back;  // a quad facing the viewer, one facing away
        bool cullingOnAfter;
    };
    const Case cases[] = {
        {0, true, false, true}, {1, true, true, false},  {2, true, true, true},
        {3, false, true, true}, {5, false, false, true}, {-1, false, false, true},
    };
    MeshNode& front = addSquare(1, 1, {{0, -64}});  // at x = -2
    MeshNode& back = addMesh();
    addOp(back.animOps, MESH_TRANSFORM, {{0, 64}});
    addOp(back.buildOps, MESH_GRID, {{0, 1}, {1, 1}, {3, 32}, {4, 32}});
    addOp(back.buildOps, MESH_BAKE_TRANSFORM, {{4, 180}});  // now facing -z
    back.build();
    for (const Case& c : cases) {
        clearScreen();
        glEnable(GL_CULL_FACE);
        front.geometry.cullMode = back.geometry.cullMode = c.mode;
        front.draw();
        back.draw();
        EXPECT_EQ(lit(-2, 0), c.front) << "mode " << c.mode;
        EXPECT_EQ(lit(2, 0), c.back) << "mode " << c.mode;
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE) == GL_TRUE, c.cullingOnAfter) << "mode " << c.mode;
        GLint culling = 0;
        glGetIntegerv(GL_CULL_FACE_MODE, &culling);
        EXPECT_EQ(culling, GL_BACK) << "mode " << c.mode;
    }
}

TEST_F(MeshDraw, CopiesAccumulateTheirTransform) {
    MeshNode& mesh = addSquare(0.5f, 0.5f, {{0, -64}, {1, 32}});  // at (-2, 1)
    mesh.copyCount = 3;
    mesh.copyOffset = {1, 0, 0};
    mesh.draw();
    for (float x : {-2.0f, -1.0f, 0.0f, 1.0f}) EXPECT_TRUE(lit(x, 1)) << x;
    for (float x : {-3.0f, -1.5f, -0.5f, 0.5f, 2.0f}) EXPECT_FALSE(lit(x, 1)) << x;

    // Scale accumulates too: copy 1 is 1 unit wide at x = -1, copy 2 two units wide at x = 1.
    clearScreen();
    mesh.copyCount = 2;
    mesh.copyScale = 2.0f;
    mesh.draw();
    for (float x : {-2.0f, -1.4f, -0.6f, 0.1f, 1.9f}) EXPECT_TRUE(lit(x, 1)) << x;
    for (float x : {-1.6f, -0.25f, 2.1f}) EXPECT_FALSE(lit(x, 1)) << x;

    clearScreen();
    mesh.copyCount = -4;  // no copies
    mesh.draw();
    EXPECT_TRUE(lit(-2, 1));
    EXPECT_FALSE(lit(-1, 1));
}

TEST_F(MeshDraw, InstanceDrawsTheOtherGeometryUnderItsOwnTransform) {
    MeshNode& original = addSquare(1, 1, {{0, -64}});
    MeshNode& instance = addMesh();
    addOp(instance.animOps, MESH_INSTANCE, {{0, 0}});
    addOp(instance.animOps, MESH_TRANSFORM, {{0, 64}});
    instance.build();
    EXPECT_EQ(instance.geometry.vertexCount(), 0);  // no triangles of its own
    original.draw();
    instance.draw();
    EXPECT_TRUE(lit(-2, 0));
    EXPECT_TRUE(lit(2, 0));
    EXPECT_FALSE(lit(0, 0));

    clearScreen();
    original.geometry.cullMode = 5;  // the instance draws with the original's cull mode
    instance.draw();
    EXPECT_FALSE(lit(2, 0));
}

TEST_F(MeshDraw, MeshesWithoutBuffersOrTrianglesDrawNothing) {
    MeshNode& unbuilt = addMesh();
    addOp(unbuilt.buildOps, MESH_GRID, {{0, 1}, {1, 1}, {3, 128}, {4, 128}});
    unbuilt.applyBuildOps();  // arrays, but never uploaded
    unbuilt.copyCount = 2;
    unbuilt.draw();
    MeshNode& empty = addMesh();
    empty.build();
    EXPECT_NE(empty.geometry.vertexBuffer, 0u);
    empty.draw();
    EXPECT_FALSE(lit(0, 0));
}

TEST_F(MeshDraw, ParentTransformsApplyRootFirstAndACycleEnds) {
    MeshNode& parent = addMesh();
    MeshNode& child = addMesh();
    parent.position = {0, 5, 0};
    child.position = {1, 0, 0};
    child.parent = &parent;
    child.applyTransformChain();
    std::array<float, 16> m = modelView();
    EXPECT_FLOAT_EQ(m[12], 1.0f);
    EXPECT_FLOAT_EQ(m[13], 5.0f);
    EXPECT_FLOAT_EQ(m[14], 0.0f);

    glLoadIdentity();
    parent.rotation = {0, 0, 90};  // the child's offset turns with its parent
    parent.scale = {2, 2, 2};
    child.applyTransformChain();
    m = modelView();
    EXPECT_NEAR(m[12], 0.0f, 1e-6f);
    EXPECT_NEAR(m[13], 7.0f, 1e-6f);

    glLoadIdentity();
    parent.rotation = {};
    parent.scale = {1, 1, 1};
    parent.parent = &child;  // a cycle: the chain of child is parent, then child
    child.applyTransformChain();
    m = modelView();
    EXPECT_FLOAT_EQ(m[12], 1.0f);
    EXPECT_FLOAT_EQ(m[13], 5.0f);
    glLoadIdentity();
    child.draw();  // ends, and leaves the matrix as it found it
    m = modelView();
    EXPECT_EQ(m[12], 0.0f);
    EXPECT_EQ(m[13], 0.0f);
}

TEST_F(MeshDraw, ShaderProgramsLinkAndAreRebuiltOnlyWhenTheKindChanges) {
    ASSERT_TRUE(glslAvailable);
    MeshNode& mesh = addMesh();
    GLhandleARB previous = 0;
    for (int kind = 1; kind <= 4; ++kind) {
        Operation op;
        op.word = OP_ENABLED | MESH_SHADER;
        op.setParam(0, static_cast<float>(kind));
        mesh.applyOp(op);
        const ShaderProgram& program = mesh.material.program;
        ASSERT_NE(program.programObject, 0u) << kind;
        EXPECT_NE(program.programObject, previous) << kind;
        GLint linked = 0;
        glExt.glGetObjectParameterivARB(program.programObject, GL_OBJECT_LINK_STATUS_ARB, &linked);
        EXPECT_EQ(linked, GL_TRUE) << kind;
        for (GLhandleARB shader : {program.vertexShader, program.fragmentShader}) {
            GLint compiled = 0;
            glExt.glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
            EXPECT_EQ(compiled, GL_TRUE) << kind;
        }
        const GLhandleARB built = program.programObject;
        mesh.applyOp(op);  // every frame: no rebuild
        EXPECT_EQ(program.programObject, built) << kind;
        previous = built;
    }
    Operation none;
    none.word = OP_ENABLED | MESH_SHADER;
    mesh.applyOp(none);
    EXPECT_EQ(mesh.material.program.programObject, 0u);
    EXPECT_EQ(mesh.material.program.vertexShader, 0u);
    EXPECT_FALSE(mesh.material.useShader);
    ShaderProgram::useFixedFunction();
}

}  // namespace
}  // namespace orvane
