"""The four particle definitions, in the engine's particle format (README, "Asset formats").

Textures are drawn white (props.particle) and coloured by "startColor" and "endColor".
"""

BASE = {
    "angle": 90.0, "angleVariance": 0.0, "gravityX": 0.0, "gravityY": 0.0,
    "positionVarianceX": 0.0, "positionVarianceY": 0.0, "startSizeVariance": 0.0, "endSize": -1.0,
    "lifeVariance": 0.0, "speedVariance": 0.0,
}

PARTICLES = {
    # Toy-fever and hand-fever sparkles over the whole room while the fever lasts.
    "kira": dict(duration=10.5, maxParticles=60, emissionRate=12.0, life=1.6, lifeVariance=0.4,
                 speed=30.0, speedVariance=15.0, angleVariance=180.0, positionVarianceX=280.0,
                 positionVarianceY=420.0, startColor=[1.0, 0.95, 0.6, 1.0],
                 endColor=[1.0, 0.8, 0.9, 0.0], startSize=28.0, startSizeVariance=10.0,
                 endSize=8.0),
    # Paper confetti of a success, falling from the top half.
    "kami": dict(duration=1.5, maxParticles=150, emissionRate=100.0, life=2.5, lifeVariance=0.5,
                 speed=160.0, speedVariance=60.0, angleVariance=60.0, gravityY=-220.0,
                 positionVarianceX=260.0, positionVarianceY=40.0,
                 startColor=[1.0, 0.5, 0.7, 1.0], endColor=[0.5, 0.8, 1.0, 0.6], startSize=20.0,
                 startSizeVariance=6.0),
    # A burst of stars where the stage's star was hit.
    "star": dict(duration=0.2, maxParticles=30, emissionRate=150.0, life=0.5, lifeVariance=0.15,
                 speed=240.0, speedVariance=80.0, angleVariance=180.0,
                 startColor=[1.0, 0.85, 0.2, 1.0], endColor=[1.0, 1.0, 1.0, 0.0], startSize=30.0,
                 startSizeVariance=8.0, endSize=10.0),
    # Hearts rising from the petting hand.
    "heart": dict(duration=0.3, maxParticles=12, emissionRate=30.0, life=0.9, lifeVariance=0.2,
                  speed=110.0, speedVariance=30.0, angleVariance=30.0, gravityY=40.0,
                  positionVarianceX=20.0, positionVarianceY=10.0,
                  startColor=[1.0, 0.4, 0.6, 1.0], endColor=[1.0, 0.6, 0.8, 0.0], startSize=26.0,
                  startSizeVariance=6.0, endSize=14.0),
}


def definitions():
    """(plist path, dictionary) for every particle definition."""
    out = []
    for kind, values in PARTICLES.items():
        d = dict(BASE)
        d.update(values)
        d["texture"] = "effect/particle_texture_%s.png" % kind
        for key in ("duration", "emissionRate", "life", "lifeVariance", "speed", "speedVariance",
                    "angle", "angleVariance", "gravityX", "gravityY", "positionVarianceX",
                    "positionVarianceY", "startSize", "startSizeVariance", "endSize"):
            d[key] = float(d[key])
        out.append(("effect/particle_texture_%s.plist" % kind, d))
    return out
