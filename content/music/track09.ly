\version "2.24.0"
% Game track 7, "生まれ来る鋼の力" (music/track09.ogg): the production menu; industrial and
% rhythmic, a factory in motion.
% C minor, 4/4, crotchet = 116. Drum kit, cello ostinato, trombone, brass section, tubular bells.
% Form: drums alone (from silence) – the ostinato joins – A (trombone) – B (brass, A-flat to G)
% – A with brass stabs and bells – B again – breakdown to drums and ostinato – coda: the machine
% stops, leaving the drums' opening bars to start it again.

global = { \key c \minor \time 4/4 \tempo 4 = 116 \partial 4 r4 }

% One bar of the ostinato on C; the other chords are the same figure moved.
cycle = { c8 c g, c bes, g, ees c | }
ostinatoA = {
  \cycle \cycle \transpose c aes, \cycle \transpose c bes, \cycle
  \cycle \cycle \transpose c f, \cycle \transpose c g, \cycle
}
ostinatoB = {
  \transpose c aes, { \cycle \cycle } \transpose c bes, { \cycle \cycle }
  \cycle \cycle \transpose c g, { \cycle \cycle }
}
stab = { <c' ees' g'>8 r8 r4 r8 <c' ees' g'>8 r4 | }
stabsA = {
  \stab \stab \transpose c aes, \stab \transpose c bes, \stab
  \stab \stab \transpose c f \stab \transpose c g, \stab
}

groove = \drummode { << { hhc8 hhc hhc hhc hhc hhc hhc hhc } \\ { bd4 sn bd8 bd sn4 } >> }
fill = \drummode { << { hhc8 hhc hhc hhc cymc4 r } \\ { bd4 sn8 sn toml8 toml tomh tomh } >> }

kit = \drummode {
  bd4\mp ss ss ss8 ss | bd4 ss bd8 ss cb4 |
  \repeat unfold 3 { \groove } \fill
  \repeat unfold 7 { \groove } \fill
  \repeat unfold 7 { \groove } \fill
  \repeat unfold 7 { \groove } \fill
  \repeat unfold 7 { \groove } \fill
  bd4\mf ss ss ss8 ss | bd4 ss bd8 ss cb4 | bd4 ss ss ss8 ss | bd4 ss bd8 ss cb4 |
  bd4\p ss ss ss8 ss | bd4 r r2 | r2.
}

cello = {
  R1*2
  <>\mp \cycle \cycle \cycle \cycle \ostinatoA \ostinatoB \ostinatoA \ostinatoB
  \cycle \cycle \cycle \cycle
  \cycle c1 r2.
}

trombone = \relative c {
  R1*6
  c2\mf ees4 g | f2 ees4 d | c4 d ees f | ees2 d | c2 ees4 g | c2 bes4 aes | g4 f ees d | d1 |
  R1*8
  c2\f ees4 g | f2 ees4 d | c4 d ees f | ees2 d | c2 ees4 g | c2 bes4 aes | g4 f ees d | d1 |
  R1*8
  R1*4 | R1*2 | r2.
}

brass = {
  R1*6
  R1*8
  \relative c' { aes2\mf g4 aes | bes2 aes4 g | f4 g aes bes | c2 bes | g2 aes4 bes | c2 d | d2 c4 b | b1 | }
  <>\mf \stabsA
  \relative c' { aes2\f g4 aes | bes2 aes4 g | f4 g aes bes | c2 bes | g2 aes4 bes | c2 d | d2 c4 b | b1 | }
  R1*4 | <c' ees' g'>4\mp r r2 | R1 | r2.
}

bells = {
  R1*6 R1*8 R1*8
  \repeat unfold 2 { c''4\mp r r2 | R1 | aes'4 r r2 | bes'4 r r2 | }
  R1*8
  R1*4 | c''4\p r r2 | R1 | r2.
}

\score {
  <<
    \new DrumStaff \with { midiMaximumVolume = #0.8 } { \global \kit }
    \new Staff \with { midiInstrument = "cello" } { \clef bass \global \cello }
    \new Staff \with { midiInstrument = "trombone" } { \clef bass \global \trombone }
    \new Staff \with { midiInstrument = "brass section" midiMaximumVolume = #0.8 } { \global \brass }
    \new Staff \with { midiInstrument = "tubular bells" midiMaximumVolume = #0.6 } { \global \bells }
  >>
  \midi { }
}
