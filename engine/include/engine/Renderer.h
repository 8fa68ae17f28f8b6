// The renderer draws the running scene. The director calls renderFrame() once per frame when a
// renderer is attached; headless tests run without one. Nodes draw themselves through the
// primitives below from their draw() overrides.
//
// Decisions a caller must know:
// - visit() draws a node, then its children in draw order (z, then arrival), each with its own
//   node-to-world transform. Invisible nodes are skipped with their whole subtree. Opacity and
//   colour are each node's own: the renderer never multiplies them down the tree.
// - Node space is design units with y up; texture rectangles are picture pixels with y down from
//   the picture's top (as sprite sheets count them).
// - A clip pushed from a node's draw() holds for that node's subtree: visit() pops whatever the
//   subtree left pushed when it returns.
// - The primitives' defaults draw nothing, so a test double overrides only what it records.
#pragma once

#include <cstddef>

#include "engine/Types.h"

namespace eng {

class Image;
class Node;
class Texture2D;

// One corner of a triangle: node-space position, texture coordinates in 0..1 of the whole picture
// (u to the right, v down from the top), and the colour the texel is multiplied with.
struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color4B color;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // --- Frames ---------------------------------------------------------------------------------
    // Clears, draws `scene` (visit) then a full-screen `overlay` colour when its alpha is above 0
    // (the fade of a scene replace), and shows the result.
    virtual void renderFrame(Node* scene, const Color4B& overlay) = 0;
    // Draws `node` and its subtree, placed under a parent whose node-to-world transform is
    // `parentToWorld` (identity for a scene).
    void visit(Node* node, const AffineTransform& parentToWorld = AffineTransform());

    // --- Primitives (called from Node::draw) ----------------------------------------------------
    // The `textureRect` part of `texture` stretched over the node-space rectangle `dest`, with
    // its colour multiplied by `color` (the node's tint, alpha = its opacity). Flips mirror the
    // picture inside `dest`.
    virtual void drawTexture(const Texture2D& texture, const Rect& textureRect, const Rect& dest,
                             const AffineTransform& toWorld, const Color4B& color,
                             bool flipX = false, bool flipY = false);
    // A filled node-space rectangle.
    virtual void drawSolidRect(const Rect& rect, const AffineTransform& toWorld,
                               const Color4B& color);
    // Triangles (three vertices each), textured when `texture` is given, else solid.
    virtual void drawTriangles(const Texture2D* texture, const Vertex* vertices, size_t count,
                               const AffineTransform& toWorld);
    // Limits drawing to the screen box around the node-space rectangle `rect`, intersected with
    // the clip already in force. Pops restore the previous clip.
    virtual void pushClip(const Rect& rect, const AffineTransform& toWorld);
    virtual void popClip();

    // Whether the software output may draw into its pixels itself rather than through SDL's
    // renderer (on by default). Off, every primitive goes through SDL: benchmarks compare the two.
    virtual void setDirectDrawing(bool) {}

    // --- Read back ------------------------------------------------------------------------------
    // The pixels of the last frame drawn (the design area, without the window's letterbox).
    // False, with a logged reason, when they can't be read.
    virtual bool readPixels(Image& out);

protected:
    // Clips pushed and not yet popped.
    virtual size_t clipDepth() const { return 0; }
};

}  // namespace eng
