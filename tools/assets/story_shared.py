"""The stories every boy shares: the opening, the three middle stories and the ending.

They play with no default boy, so every boy's line names his number (boy 0 优马, 1 广人, 2 翔太).
"""

from .scenario import boy, chick, delete, friendly_max, grandpa, me, narration, white

OPENING = [
    narration("那是春假刚开始的时候。", bg="black", bgm="bgm/01story.mp3"),
    narration("我收到了一封乡下爷爷寄来的信。", bg="black"),
    narration("『{name}，来帮爷爷一个忙吧。』", bg="black"),
    white(),
    narration("……于是，我来到了好久没回的爷爷家。", bg="scene_room02"),
    grandpa("哦哦，{name}！你来得正好！"),
    me("好久不见，爷爷。信里说的“忙”，到底是什么事呀？"),
    grandpa("今年夏天，镇上要举办第一届儿童音乐节。"),
    grandpa("爷爷是主办人，可是……报名的孩子一个都还没有啊！"),
    me("一个都没有？"),
    grandpa("所以我就想到了你们家的三个弟弟！"),
    narration("就在这时，走廊里传来了咚咚咚的脚步声。"),
    boy(0, "face2", "%s！你真的来了！", voice="boy0_00.mp3"),
    boy(0, "face4", "听说要开音乐节？我要站在舞台的正中间！"),
    me("优马，你还是这么有精神啊。"),
    boy(1, "face6", "……吵死了，优马。一大早的。"),
    boy(1, "face9", "%s，好久不见。……我、我才没有特别期待你来呢。", voice="boy1_00.mp3"),
    boy(2, "face8", "%s～！翔太好想你！", voice="boy2_00.mp3"),
    boy(2, "face1", "音乐节？只要%s在旁边，翔太就什么都不怕！"),
    grandpa("好好好！三个人都很有干劲嘛！"),
    grandpa("不过，上舞台可不是闹着玩的。唱歌、跳舞、体力，样样都得练。"),
    grandpa("{name}，你就来当他们的教练吧。"),
    me("教练？我吗？"),
    grandpa("一个人可照顾不过来三个。你先专心陪其中一个练习吧。"),
    narration("爷爷说着，把一团毛茸茸的小东西放到了桌上。"),
    chick(2, "啾啾！初次见面！我是爷爷家的小鸡！"),
    chick(1, "从今天开始，由我来告诉你怎么锻炼弟弟！请多关照啾！"),
    me("小鸡……会说话？"),
    chick(3, "这种小事就不要在意啦啾！"),
    delete("——就这样，我的教练生活突然开始了。", bg="black"),
    narration("第二天早上。", bg="scene_room01", bgm="bgm/04main.mp3"),
    boy(0, "face7", "%s，早上好！今天就开始特训吧！"),
    boy(0, "laughing", "我可是要拿第一名的！"),
    boy(1, "face10", "……音乐节又不是比赛。不过，既然要上台，就不能丢脸。"),
    boy(2, "face9", "%s，你会选谁呢……？翔太有点紧张。"),
    me("俺会认真考虑的。不管选谁，俺都会全力支持大家。"),
    boy(2, "face4", "嗯！"),
    delete("三个弟弟都眼巴巴地看着我。"),
    chick(1, "选好要培养的弟弟了吗啾？"),
    chick(2, "放心吧，等亲密度提升以后，其他的弟弟也可以培养啾！"),
    me("好，那就先从……"),
    delete("——我要培养的弟弟是……", bg="black"),
    narration("选一个弟弟，陪他一起练习吧！", bg="black"),
    narration("一起朝着音乐节的舞台前进！", bg="black"),
]

MAIN1 = [
    grandpa("大家，音乐节要表演的曲子定下来了吗？", bg="scene_room02", bgm="bgm/04main.mp3"),
    boy(0, "face2", "当然是超帅气的摇滚啦！"),
    boy(1, "face6", "不行。优马一唱高音就破音。"),
    boy(0, "face6", "你说什么！"),
    boy(2, "face1", "翔太想唱可爱的歌～"),
    me("大家的意见完全不一样啊……"),
    grandpa("那就一起写一首吧！只属于你们的歌。"),
    boy(1, "face3", "……自己写？"),
    boy(2, "face4", "好厉害！那翔太来画封面！"),
    boy(0, "face4", "那我来想歌名！就叫……《星星冲冲冲》！", voice="boy0_02.mp3"),
    boy(1, "face10", "……我反对。"),
    narration("就这样，大家吵吵闹闹地，开始了第一首歌的创作。"),
]

MAIN2 = [
    grandpa("号外号外！大好消息啊！", bg="scene_room01", bgm="bgm/01story.mp3"),
    me("怎么了，爷爷？这么激动。"),
    grandpa("电视台说，要来音乐节拍节目！"),
    boy(0, "face3", "电、电视！？", voice="boy0_04.mp3"),
    boy(2, "face3", "翔太也会上电视吗？"),
    boy(1, "face9", "……要是在电视上出错，就太丢人了。"),
    grandpa("哈哈，所以才要好好练习嘛。下个月，先在商店街试演一场！"),
    me("试演……也就是第一次正式上台呢。"),
    boy(1, "face8", "……既然这样，就练到不会出错为止。"),
    narration("那天晚上，大家一直练习到了很晚。", bg="scene_night01"),
]

MAIN3 = [
    narration("商店街试演的当天。", bg="scene_festival01", bgm="bgm/05action.mp3"),
    boy(0, "face2", "人好多！好兴奋！", cos=2),
    boy(2, "face5", "%s……翔太的腿在发抖……", cos=2),
    me("没事的，俺就在台下看着你们。"),
    white(),
    narration("就在表演开始的那一刻——音响突然没有声音了！", bg="scene_stage01"),
    boy(1, "shocked", "怎、怎么会……！", cos=2),
    boy(0, "face6", "……没有音乐也没关系！我们自己唱！", cos=2),
    boy(2, "face4", "嗯！一、二、三！", cos=2),
    delete("三个人的歌声，清清楚楚地传遍了整条商店街。"),
    grandpa("……真是一群了不起的孩子啊。"),
]

ENDING = [
    narration("夏天。音乐节当天。", bg="scene_festival01", bgm="bgm/08ending.mp3"),
    grandpa("{name}，谢谢你。多亏了你，今天的舞台才能办起来。"),
    me("不，这是弟弟们自己努力的结果。"),
    white(),
    boy(0, "face4", "大家——！我们来了！", voice="boy0_03.mp3", cos=3, bg="scene_stage01"),
    boy(1, "face8", "……请好好听我们的歌。", cos=3),
    boy(2, "face4", "一、二、三，开始♪", cos=3),
    delete("灯光亮起，三个人的歌声响彻了整个会场。"),
    friendly_max("弟弟们和%s的羁绊，达到了最高！"),
    boy(0, "face2", "%s！我们的歌，大家都听到了吧！", bg="scene_night01"),
    boy(1, "face9", "……嗯。今天，是我最开心的一天。"),
    boy(2, "face8", "%s，明年也要一起来哦！"),
    delete("——弟弟们的夏天，还会继续下去。", bg="black"),
    narration("谢谢游玩！", bg="black"),
]

FILES = {
    "scenario/opening.plist": OPENING,
    "scenario/main1.plist": MAIN1,
    "scenario/main2.plist": MAIN2,
    "scenario/main3.plist": MAIN3,
    "scenario/ending.plist": ENDING,
}
