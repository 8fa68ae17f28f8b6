"""Every scenario and talk-list file of the pack, as (asset path, root array)."""

from . import story_boys, story_shared, talk


def files():
    out = {}
    for part in (story_shared.FILES, story_boys.files(), talk.files()):
        for path, pages in part.items():
            assert path not in out, path
            out[path] = pages
    return sorted(out.items())
