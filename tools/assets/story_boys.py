"""Each boy's own stories: first and last story, the talks around the stage, gifts, tiredness.

优马 (boy 0) is loud and sunny, 广人 (boy 1) cool and shy, 翔太 (boy 2) sweet and clingy.
Files the game reads with the boy as default boy ("end", "item", "movie") let his lines take his
number from that default; the "begin" files can be read without one, so they always name it.
"""

from .scenario import boy, delete, friendly_max, me, narration, own

YUUMA, HIROTO, KANATA = 0, 1, 2

FIRST = {
    YUUMA: [
        boy(0, "face2", "%s，你看！我刚才那一脚踢得超远吧！", bg="scene_park01", bgm="bgm/01story.mp3"),
        me("优马，我们是来练习唱歌的……"),
        boy(0, "face3", "诶？唱歌？啊，对对对，音乐节！", voice="boy0_04.mp3"),
        boy(0, "face5", "其实……我唱歌老是跑调。大家会笑话我吗？"),
        me("不会的。只要一直练习，一定会进步的。"),
        boy(0, "face8", "……嗯！那%s要一直陪着我哦！"),
        boy(0, "laughing", "嘿嘿，说定了！", voice="boy0_02.mp3"),
        narration("优马的脸上，又露出了太阳一样的笑容。"),
    ],
    HIROTO: [
        boy(1, "face10", "……%s，这本乐谱你看得懂吗？", bg="scene_room02", bgm="bgm/01story.mp3"),
        me("嗯，大概吧。怎么了？"),
        boy(1, "face6", "我一个人练的时候，总是在同一个地方出错。"),
        boy(1, "face9", "所以……如果你有空的话，能不能……听我弹一遍。"),
        me("当然可以。"),
        boy(1, "face1", "……谢谢。我、我只是需要一个听众而已。", voice="boy1_09.mp3"),
        narration("广人的耳朵，红得像熟透的苹果。"),
    ],
    KANATA: [
        boy(2, "face5", "%s……翔太，是不是很没用？", bg="scene_room01", bgm="bgm/01story.mp3"),
        me("怎么突然这么说？"),
        boy(2, "face5", "今天跳舞的时候，一直踩错拍子……", voice="boy2_10.mp3"),
        me("第一次跳舞，谁都会这样的。俺小时候也一样哦。"),
        boy(2, "face3", "真的吗？%s也是？"),
        boy(2, "face4", "那翔太再试一次！%s要看着我哦！"),
        narration("小小的脚步声，在房间里轻快地响了起来。"),
    ],
}

LAST = {
    YUUMA: [
        boy(0, "face10", "……%s，你还醒着吗？", bg="scene_night01", bgm="bgm/08ending.mp3"),
        me("嗯。睡不着吗？"),
        boy(0, "face5", "明天就是正式演出了。我一直说要站在正中间……其实我有点怕。"),
        boy(0, "face9", "要是我搞砸了，大家的努力就白费了。"),
        me("优马，你是最努力的那一个。俺一直都看着呢。"),
        boy(0, "face8", "……嘿嘿。被%s这么一说，好像又有勇气了。"),
        boy(0, "face4", "明天，我要唱出最大的声音！%s，你要在最前面听哦！", voice="boy0_07.mp3"),
        narration("窗外的星星一闪一闪的，好像也在为他加油。"),
    ],
    HIROTO: [
        boy(1, "face10", "……%s。能陪我出去走走吗？", bg="scene_night01", bgm="bgm/08ending.mp3"),
        me("当然。"),
        boy(1, "face9", "我以前一直觉得，一个人练习就够了。"),
        boy(1, "face8", "可是和大家一起唱歌以后……我才知道，有人听着，是这么开心的事。"),
        boy(1, "face6", "……这、这种话，我只说一次。"),
        boy(1, "face1", "谢谢你，%s。明天，我会弹出最好的音乐。", voice="boy1_09.mp3"),
        narration("广人抬头看着夜空，轻轻地笑了。"),
    ],
    KANATA: [
        boy(2, "face5", "%s……今天可以和你一起睡吗？", bg="scene_night01", bgm="bgm/08ending.mp3"),
        me("怎么了，翔太？"),
        boy(2, "face9", "明天要站在好多人面前……翔太怕自己会哭出来。"),
        me("哭出来也没关系。俺会在台下一直看着你。"),
        boy(2, "face3", "一直？"),
        me("一直。"),
        boy(2, "face4", "……嗯！那翔太不怕了！明天，翔太要跳得最可爱！", voice="boy2_07.mp3"),
        narration("翔太抱着枕头，很快就发出了安稳的呼吸声。"),
    ],
}

# The talk before the stage: levels 1 to 3 ("begin"), 4 ("begin3") and 5 ("begin4").
BEGIN = {
    YUUMA: [
        boy(0, "face2", "%s！准备好了吗？我可是热身完毕了！", bg="scene_stage01", bgm="bgm/02switch.mp3"),
        me("准备好了。去吧，让大家看看你的练习成果！"),
        boy(0, "face4", "交给我吧！看我的！", voice="boy0_03.mp3"),
    ],
    HIROTO: [
        boy(1, "face10", "……节拍、歌词、站位，都记住了。", bg="scene_stage01", bgm="bgm/02switch.mp3"),
        me("广人，放轻松。"),
        boy(1, "face9", "我、我很放松啊。……%s，要好好看着。", voice="boy1_03.mp3"),
    ],
    KANATA: [
        boy(2, "face1", "%s，翔太要上台了！", bg="scene_stage01", bgm="bgm/02switch.mp3"),
        me("加油，翔太。我就在这里。"),
        boy(2, "face4", "嗯！翔太会跳得很开心的♪", voice="boy2_03.mp3"),
    ],
}

BEGIN3 = {
    YUUMA: [
        boy(0, "face10", "……今天的观众，比上次还要多呢。", bg="scene_stage01", bgm="bgm/02switch.mp3"),
        me("紧张了？"),
        boy(0, "face6", "才没有！……只是有一点点。"),
        boy(0, "face2", "不过，有%s在，我就能唱得比谁都响！", voice="boy0_07.mp3"),
    ],
    HIROTO: [
        boy(1, "face9", "……%s，我的手有点凉。", bg="scene_stage01", bgm="bgm/02switch.mp3"),
        me("握一下吧。……怎么样？"),
        boy(1, "face8", "……暖和了。走吧，我不会再出错了。", voice="boy1_07.mp3"),
    ],
    KANATA: [
        boy(2, "face5", "%s，刚才翔太在后台差点哭了……", bg="scene_stage01", bgm="bgm/02switch.mp3"),
        me("可是你现在在笑哦。"),
        boy(2, "face4", "因为%s来了嘛！翔太要出发了！", voice="boy2_07.mp3"),
    ],
}

BEGIN4 = {
    YUUMA: [
        boy(0, "face8", "%s，这是音乐节前最后一次练习舞台了。", bg="scene_stage01",
            bgm="bgm/02switch.mp3", cos=3),
        me("嗯。把到现在为止练习的一切，全都拿出来吧。"),
        boy(0, "face4", "好！最后也要用最大的声音！", voice="boy0_03.mp3", cos=3),
    ],
    HIROTO: [
        boy(1, "face8", "……最后的练习舞台了啊。", bg="scene_stage01", bgm="bgm/02switch.mp3", cos=3),
        me("广人，你已经是个了不起的表演者了。"),
        boy(1, "face9", "……别突然说这种话。我会认真表演的。", voice="boy1_03.mp3", cos=3),
    ],
    KANATA: [
        boy(2, "face8", "%s，翔太最后要跳一支最棒的舞！", bg="scene_stage01", bgm="bgm/02switch.mp3",
            cos=3),
        me("嗯，我会一直看着你。"),
        boy(2, "face4", "嘿嘿，那翔太出发咯♪", voice="boy2_03.mp3", cos=3),
    ],
}

# After a cleared stage: its first page's background is also the result page's.
END = {
    YUUMA: [
        own("face4", "成功了！%s，你看到了吗！？", bg="scene_stage01", voice="boy0_02.mp3"),
        me("看到了，真是太棒了！"),
        own("laughing", "嘿嘿，下次我要唱得更好！"),
    ],
    HIROTO: [
        own("face8", "……结束了。还不错吧？", bg="scene_stage01"),
        me("非常好哦，广人。"),
        own("face9", "……%s夸得太过了。不过，谢谢。", voice="boy1_09.mp3"),
    ],
    KANATA: [
        own("face4", "%s！翔太跳完了！一次都没摔倒哦！", bg="scene_stage01", voice="boy2_02.mp3"),
        me("很棒，翔太。"),
        own("face8", "嘿嘿，想要%s摸摸头～"),
    ],
}

END3 = {
    YUUMA: [
        own("face2", "哇！新的舞台服装！好帅！", bg="scene_stage01", voice="boy0_04.mp3"),
        me("这是爷爷为你准备的。"),
        own("face4", "穿上这个，我觉得自己能飞起来！%s，谢谢你！"),
    ],
    HIROTO: [
        own("face3", "……这套衣服，是给我的？", bg="scene_stage01"),
        me("嗯，一定很适合你。"),
        own("face9", "……我、我会好好珍惜的。", voice="boy1_12.mp3"),
    ],
    KANATA: [
        own("face4", "好可爱的衣服！翔太穿上了哦！", bg="scene_stage01", voice="boy2_04.mp3"),
        me("真合身。"),
        own("face8", "%s，翔太是不是像王子一样？"),
    ],
}

END4 = {
    YUUMA: [
        own("face4", "我做到了……！%s，我做到了！", bg="scene_stage01", cos=3, voice="boy0_07.mp3"),
        delete("优马冲下舞台，一把抱住了我。"),
        friendly_max("和优马的羁绊，达到了最高！"),
        own("face8", "%s，明天的正式演出，也要一起加油！", cos=3),
    ],
    HIROTO: [
        own("face8", "……%s，我现在，好像有点想哭。", bg="scene_stage01", cos=3),
        delete("广人低下头，悄悄擦了擦眼睛。"),
        friendly_max("和广人的羁绊，达到了最高！"),
        own("face1", "……明天，一定要来听。", cos=3, voice="boy1_09.mp3"),
    ],
    KANATA: [
        own("face4", "%s～！翔太，最喜欢你了！", bg="scene_stage01", cos=3, voice="boy2_00.mp3"),
        delete("翔太笑着扑进了我的怀里。"),
        friendly_max("和翔太的羁绊，达到了最高！"),
        own("face8", "明天也要在最前面看翔太哦！", cos=3),
    ],
}

# No stamina left: the story ends in the window offering a video to refill it.
MOVIE = {
    YUUMA: [
        own("face5", "呼……%s，我累得动不了了……", bg="scene_room01", voice="boy0_10.mp3"),
        me("今天已经练了很多了呢。"),
        own("face9", "要是能看一会儿电视休息一下，我马上就能满血复活！"),
    ],
    HIROTO: [
        own("face10", "……今天的练习，就到这里吧。", bg="scene_room01"),
        me("累了吗？"),
        own("face9", "……有一点。看看电视的话，应该能恢复精神。", voice="boy1_10.mp3"),
    ],
    KANATA: [
        own("face5", "%s……翔太的脚好酸……", bg="scene_room01", voice="boy2_10.mp3"),
        me("辛苦了，翔太。"),
        own("face1", "和%s一起看电视的话，翔太很快就能恢复元气哦！"),
    ],
}

# Gift stories, toy 0 to 8. Toy 0 is also the first story of a boy raised for the first time.
ITEMS = {
    YUUMA: [
        [own("face1", "诶？%s要当我的教练吗？", bg="scene_room01"),
         me("嗯，从今天起请多关照。先送你一个见面礼吧。"),
         narration("我拿出了一个崭新的足球。"),
         own("face4", "是足球！太棒了！%s，谢谢你！", voice="boy0_09.mp3"),
         own("face2", "练习累了就一起踢球吧！")],
        [own("face3", "这是……电车！？还会叫！", bg="scene_room01"),
         me("把轨道铺好，它就能跑起来哦。"),
         own("face4", "呜呜——出发！目的地是音乐节会场！", voice="boy0_02.mp3")],
        [own("face1", "肥皂泡？我可是吹泡泡的高手！", bg="scene_park01"),
         narration("优马用力一吹，泡泡一下子全破了。"),
         own("face6", "……刚、刚才不算！"),
         me("轻轻地吹才行哦。"),
         own("laughing", "哇！飘起来了！好大的泡泡！")],
        [own("face10", "蜡笔……我画画不太行啊。", bg="scene_room01"),
         me("画什么都可以哦。"),
         own("face2", "那我画%s！……嗯，画得像一个土豆。", voice="boy0_02.mp3"),
         me("……土豆？")],
        [own("face4", "棒球套装！%s，来投接球吧！", bg="scene_park01", voice="boy0_03.mp3"),
         narration("我们在院子里投了一下午的球。"),
         own("face8", "嘿嘿，跑来跑去的，体力都变好了！")],
        [own("face3", "图画书？……我看书会睡着的。", bg="scene_room01"),
         me("那我读给你听吧。"),
         narration("读到第三页，优马就发出了呼噜声。"),
         own("face9", "……没、没睡着！我在听呢！")],
        [own("face2", "口琴！吹一下试试！", bg="scene_room01"),
         narration("噗——！一声奇怪的声音响了起来。"),
         own("laughing", "哈哈哈！再来一次！这次一定能吹好！", voice="boy0_02.mp3")],
        [own("face4", "游戏机！？%s，你是神吗！", bg="scene_room01", voice="boy0_04.mp3"),
         me("不过，每天只能玩一会儿哦。"),
         own("face6", "……一会儿是多久？一小时？"),
         me("三十分钟。"),
         own("face5", "呜……好吧。")],
        [own("face3", "好大的盒子……里面是什么？", bg="scene_room01"),
         narration("盒子里，是一双闪闪发光的新球鞋。"),
         own("face4", "这是我一直想要的！%s怎么知道的？", voice="boy0_09.mp3"),
         me("因为我一直在看着你啊。"),
         own("face9", "……嘿嘿。我会穿着它，跑上音乐节的舞台！")],
    ],
    HIROTO: [
        [own("face10", "……%s要来教我？", bg="scene_room02"),
         me("嗯。这个足球，是见面礼。"),
         own("face6", "足球……我又不是优马。"),
         own("face9", "……不过，偶尔运动一下也不坏。谢谢。", voice="boy1_09.mp3")],
        [own("face3", "电车模型……还是老式的蒸汽机车。", bg="scene_room02"),
         me("你喜欢吗？"),
         own("face8", "……嗯。我以前在书里看过。没想到能亲手摸到。")],
        [own("face10", "肥皂泡……这是小孩子玩的吧。", bg="scene_park01"),
         narration("嘴上这么说，广人却认真地吹了好久。"),
         own("face1", "……泡泡的颜色，和光的折射有关。很有意思。", voice="boy1_13.mp3")],
        [own("face10", "蜡笔。……我来画乐谱吧。", bg="scene_room02"),
         me("用蜡笔画乐谱？"),
         own("face8", "这样音符会变得五颜六色。……翔太应该会喜欢。")],
        [own("face6", "棒球……我接不住的。", bg="scene_park01"),
         me("我会慢慢投的。"),
         narration("啪。球稳稳地落进了手套里。"),
         own("face3", "……接、接住了！", voice="boy1_04.mp3"),
         own("face9", "……没什么好高兴的。只是运气好。")],
        [own("face3", "这本书……是我一直想看的！", bg="scene_room02", voice="boy1_04.mp3"),
         me("听说你喜欢看书。"),
         own("face9", "……%s，你居然记得。", voice="boy1_12.mp3"),
         own("face8", "今晚我会读完它。……读完了，再讲给你听。")],
        [own("face1", "口琴……音色很干净。", bg="scene_room02"),
         narration("广人试着吹了几个音，很快就吹出了一段旋律。"),
         me("好厉害！这是音乐节的曲子吧？"),
         own("face9", "……只是随便吹吹。", voice="boy1_11.mp3")],
        [own("face3", "游戏机？我还以为%s会反对打游戏。", bg="scene_room02"),
         me("偶尔放松一下也很重要。"),
         own("face8", "……那，一起玩吧。我不会手下留情的。")],
        [own("face10", "这个盒子……很重。", bg="scene_room02"),
         narration("盒子里，是一个小小的节拍器。"),
         own("face3", "这是……我一直想要的那个型号。", voice="boy1_04.mp3"),
         own("face9", "……%s，谢谢你。我会一直用它练习的。", voice="boy1_09.mp3")],
    ],
    KANATA: [
        [own("face3", "%s要当翔太的教练吗？", bg="scene_room01"),
         me("嗯。这个足球送给你，以后请多关照。"),
         own("face4", "哇，是礼物！翔太好开心！", voice="boy2_09.mp3"),
         own("face8", "%s，我们要一直在一起哦！")],
        [own("face4", "电车！呜呜～出发啦！", bg="scene_room01", voice="boy2_02.mp3"),
         me("要开去哪里呢？"),
         own("face1", "开去%s的房间！每天都去！")],
        [own("face4", "泡泡！好漂亮！", bg="scene_park01"),
         narration("翔太追着泡泡，在草地上转圈圈。"),
         own("laughing", "%s也一起来吹嘛～", voice="boy2_02.mp3")],
        [own("face4", "蜡笔！翔太最喜欢画画了！", bg="scene_room01"),
         narration("不一会儿，翔太就画好了一幅画。"),
         own("face8", "这是%s，这是翔太。我们手牵着手哦。", voice="boy2_09.mp3"),
         me("画得真好。我会好好收藏的。")],
        [own("face3", "棒球……翔太能行吗？", bg="scene_park01"),
         me("我们慢慢来。"),
         own("face4", "接到了！%s，翔太接到了！", voice="boy2_04.mp3")],
        [own("face1", "图画书！%s，读给翔太听嘛～", bg="scene_room01"),
         narration("读完故事的时候，翔太已经靠在我身上睡着了。"),
         own("face9", "……嗯……%s……再读一遍……")],
        [own("face3", "这是什么？吹一下……", bg="scene_room01"),
         narration("哔～！清脆的声音响了起来。"),
         own("face4", "响了！翔太也会吹口琴了！", voice="boy2_02.mp3")],
        [own("face4", "游戏机！%s，一起玩嘛！", bg="scene_room01"),
         me("好啊，玩一局吧。"),
         own("face6", "呜……又输了。%s好狡猾！"),
         own("laughing", "再来一局！这次翔太一定赢！")],
        [own("face3", "好大的礼物盒……", bg="scene_room01"),
         narration("盒子里，是一个软软的小鸡玩偶。"),
         own("face4", "是小鸡！翔太一直想要一个！", voice="boy2_04.mp3"),
         own("face8", "这样晚上一个人的时候，也不会寂寞了。谢谢你，%s！", voice="boy2_09.mp3")],
    ],
}


def files():
    out = {}
    for b in (YUUMA, HIROTO, KANATA):
        out["scenario/main0_%d.plist" % b] = FIRST[b]
        out["scenario/main4_%d.plist" % b] = LAST[b]
        out["scenario/%d/begin.plist" % b] = BEGIN[b]
        out["scenario/%d/begin3.plist" % b] = BEGIN3[b]
        out["scenario/%d/begin4.plist" % b] = BEGIN4[b]
        out["scenario/%d/end.plist" % b] = END[b]
        out["scenario/%d/end3.plist" % b] = END3[b]
        out["scenario/%d/end4.plist" % b] = END4[b]
        out["scenario/%d/movie.plist" % b] = MOVIE[b]
        for toy, pages in enumerate(ITEMS[b]):
            out["scenario/%d/item%02d.plist" % (b, toy)] = pages
    return out
