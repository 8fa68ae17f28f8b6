#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

namespace eng {

namespace {

float number(const ValueMap& m, const char* key, float fallback) {
    auto found = m.find(key);
    return found == m.end() ? fallback : found->second.asFloat();
}

Color4F colour(const ValueMap& m, const char* key, const Color4F& fallback) {
    auto found = m.find(key);
    if (found == m.end())
        return fallback;
    const ValueVector& v = found->second.asValueVector();
    if (v.size() != 4)
        return fallback;
    auto channel = [&v](int i) { return std::clamp(v[i].asFloat(), 0.f, 1.f); };
    return Color4F(channel(0), channel(1), channel(2), channel(3));
}

// FNV-1a: a seed that depends only on the text, the same in every build.
uint32_t seedOf(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createObject<ParticleSystem>(plistFile);
}

bool ParticleSystem::init(const std::string& plistFile) {
    std::string error;
    ValueMap def = FileUtils::getInstance().getValueMapFromFile(plistFile, &error);
    if (def.empty()) {
        ENG_LOG_WARN("particles \"%s\" can't be read: %s", plistFile.c_str(),
                     error.empty() ? "empty" : error.c_str());
        return false;
    }
    if (!Node::init())
        return false;
    file_ = plistFile;
    auto found = def.find("texture");
    std::string picture = found == def.end() ? std::string() : found->second.asString();
    texture_ = picture.empty() ? nullptr : TextureCache::getInstance().addImage(picture);
    if (!texture_) {
        ENG_LOG_WARN("particles \"%s\": no picture, drawing squares", plistFile.c_str());
    }
    duration_ = number(def, "duration", -1.f);
    maxParticles_ = static_cast<size_t>(std::max(0.f, number(def, "maxParticles", 100.f)));
    emissionRate_ = std::max(0.f, number(def, "emissionRate", 10.f));
    life_ = number(def, "life", 1.f);
    lifeVariance_ = number(def, "lifeVariance", 0.f);
    speed_ = number(def, "speed", 0.f);
    speedVariance_ = number(def, "speedVariance", 0.f);
    angle_ = number(def, "angle", 90.f);
    angleVariance_ = number(def, "angleVariance", 0.f);
    gravity_ = Vec2(number(def, "gravityX", 0.f), number(def, "gravityY", 0.f));
    positionVariance_ =
        Vec2(number(def, "positionVarianceX", 0.f), number(def, "positionVarianceY", 0.f));
    startColor_ = colour(def, "startColor", Color4F(1, 1, 1, 1));
    endColor_ = colour(def, "endColor", startColor_);
    startSize_ = number(def, "startSize", 10.f);
    startSizeVariance_ = number(def, "startSizeVariance", 0.f);
    endSize_ = number(def, "endSize", -1.f);
    seed_ = seedOf(plistFile);
    setAnchorPoint(anchor::Middle);
    resetSystem();
    scheduleUpdate();
    return true;
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    generator_.seed(seed_);
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
    active_ = true;
}

void ParticleSystem::stopSystem() {
    active_ = false;
}

float ParticleSystem::vary(float value, float variance) {
    if (variance == 0.f)
        return value;
    std::uniform_real_distribution<float> spread(-1.f, 1.f);
    return value + variance * spread(generator_);
}

void ParticleSystem::emit() {
    Particle p;
    p.life = std::max(0.001f, vary(life_, lifeVariance_));
    p.age = 0.f;
    p.position = Vec2(vary(0.f, positionVariance_.x), vary(0.f, positionVariance_.y));
    float radians = vary(angle_, angleVariance_) * 3.14159265358979f / 180.f;
    float speed = vary(speed_, speedVariance_);
    p.velocity = Vec2(std::cos(radians) * speed, std::sin(radians) * speed);
    p.startSize = std::max(0.f, vary(startSize_, startSizeVariance_));
    p.endSize = endSize_ < 0.f ? p.startSize : endSize_;
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity_ * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());

    if (active_) {
        emitCounter_ += emissionRate_ * dt;
        while (emitCounter_ >= 1.f && particles_.size() < maxParticles_) {
            emit();
            emitCounter_ -= 1.f;
        }
        // A full system does not save up particles for later.
        if (particles_.size() >= maxParticles_)
            emitCounter_ = std::min(emitCounter_, 1.f);
        elapsed_ += dt;
        if (duration_ >= 0.f && elapsed_ >= duration_)
            active_ = false;
    }

    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent()) {
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& toWorld) {
    float opacity = getOpacity() / 255.f;
    for (const Particle& p : particles_) {
        float t = std::min(1.f, p.age / p.life);
        auto mix = [t](float a, float b) { return a + (b - a) * t; };
        Color4B color(toByte(mix(startColor_.r, endColor_.r)),
                      toByte(mix(startColor_.g, endColor_.g)),
                      toByte(mix(startColor_.b, endColor_.b)),
                      toByte(mix(startColor_.a, endColor_.a) * opacity));
        float size = mix(p.startSize, p.endSize);
        if (size <= 0.f || color.a == 0)
            continue;
        Rect dest(p.position.x - size / 2, p.position.y - size / 2, size, size);
        if (texture_) {
            Rect whole(0, 0, static_cast<float>(texture_->getPixelsWide()),
                       static_cast<float>(texture_->getPixelsHigh()));
            renderer.drawTexture(*texture_, whole, dest, toWorld, color);
        } else {
            renderer.drawSolidRect(dest, toWorld, color);
        }
    }
}

}  // namespace eng
