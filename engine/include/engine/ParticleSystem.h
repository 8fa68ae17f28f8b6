// ParticleSystem: an emitter made from a property-list definition (README, "Asset formats"):
// duration, rate, life, speed, angle, gravity, start and end colour and size, texture.
//
// Decisions a caller must know:
// - Particles live in the system's own node space: moving the system moves its particles.
// - Random draws come from the system's own generator, seeded from the definition's path, so a
//   system plays the same on every run; resetSystem() reseeds it and starts emitting again.
// - With auto-remove on, the system removes itself (with cleanup) once it has stopped emitting
//   and its last particle has died. An endless system (duration -1) never finishes.
// - A missing definition makes create() yield null with a warning; a definition whose picture
//   is missing draws its particles as squares of their colour.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace eng {

class ParticleSystem : public Node {
public:
    static ParticleSystem* create(const std::string& plistFile);
    using Node::init;
    bool init(const std::string& plistFile);

    // Starts over: no particles, the clock at 0, emitting.
    void resetSystem();
    // Stops emitting; living particles play out.
    void stopSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    float getDuration() const { return duration_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    struct Particle {
        Vec2 position, velocity;
        float life, age;
        float startSize, endSize;
    };
    float vary(float value, float variance);
    void emit();

    std::string file_;
    RefPtr<Texture2D> texture_;
    float duration_ = -1.f;
    size_t maxParticles_ = 100;
    float emissionRate_ = 10.f;
    float life_ = 1.f, lifeVariance_ = 0.f;
    float speed_ = 0.f, speedVariance_ = 0.f;
    float angle_ = 90.f, angleVariance_ = 0.f;
    Vec2 gravity_, positionVariance_;
    Color4F startColor_, endColor_;
    float startSize_ = 10.f, startSizeVariance_ = 0.f, endSize_ = -1.f;

    std::vector<Particle> particles_;
    std::mt19937 generator_;
    uint32_t seed_ = 0;
    float elapsed_ = 0.f;
    float emitCounter_ = 0.f;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
};

}  // namespace eng
