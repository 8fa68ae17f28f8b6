# The game library for the NDK build: the game's and the engine's sources plus the start-up hook.
# Needs the NDK modules SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, curl and pugixml on
# NDK_MODULE_PATH.
LOCAL_PATH := $(call my-dir)
SORVEL_ROOT := $(LOCAL_PATH)/../..

include $(CLEAR_VARS)

LOCAL_MODULE := sorvel_shared
LOCAL_MODULE_FILENAME := libsorvel

LOCAL_SRC_FILES := main.cpp \
    $(patsubst $(LOCAL_PATH)/%,%,$(wildcard $(SORVEL_ROOT)/Classes/*.cpp)) \
    $(patsubst $(LOCAL_PATH)/%,%,$(wildcard $(SORVEL_ROOT)/engine/src/*.cpp))

LOCAL_C_INCLUDES := $(SORVEL_ROOT)/Classes $(SORVEL_ROOT)/engine/include
LOCAL_CPPFLAGS := -Wall -Wextra -DSORVEL_HAVE_JVM=1
LOCAL_LDLIBS := -llog -landroid

LOCAL_SHARED_LIBRARIES := SDL2 SDL2_image SDL2_ttf SDL2_mixer
LOCAL_STATIC_LIBRARIES := curl pugixml

include $(BUILD_SHARED_LIBRARY)

$(call import-module,SDL2)
$(call import-module,SDL2_image)
$(call import-module,SDL2_ttf)
$(call import-module,SDL2_mixer)
$(call import-module,curl)
$(call import-module,pugixml)
