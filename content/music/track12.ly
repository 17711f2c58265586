\version "2.24.0"
% Game track 10, "泥沼" (music/track12.ogg): a battle at the other bases; heavy and grinding.
% F minor, 4/4, crotchet = 58. French horn, trombone and tuba over tremolo strings, a grinding
% contrabass figure, taiko and timpani.
% Form: taiko and basses (from silence) – A (horn) – B (trombone and tuba) – A (horn and
% trombone) – coda: the grind slows to the taiko strokes the piece began with.

global = { \key f \minor \time 4/4 \tempo 4 = 58 \partial 4 r4 }

grind = { f,4 ges,8 f, e,4 f, | }
grindBar = { \grind \grind \transpose f e \grind \grind \grind \transpose f ees \grind \transpose f e \grind \grind }
padA = { <f aes c'>1 | <f aes des'>1 | <e g c'>1 | <f aes c'>1 | <f aes des'>1 | <ees ges bes>1 | <e g c'>1 | <f aes c'>1 | }
themeA = \relative c' { f1 | ees2 des | c2. des4 | c1 | aes'2 g | ges2 f | e2 f4 ges | f1 | }
themeB = \relative c { c1 | des2 ees | f2. ges4 | f1 | c'2 bes | aes2 g | ges2 f | e1 | }

horn = {
  R1*2
  <>\mf \themeA
  R1*8
  <>\f \themeA
  R1*2 | r2.
}

trombone = {
  R1*2
  R1*8
  <>\f \themeB
  <>\mf \transpose f f, \themeA
  R1*2 | r2.
}

tuba = {
  R1*2
  R1*8
  <>\mf \transpose c c, \themeB
  R1*8
  R1*2 | r2.
}

strings = {
  R1*2
  <>\p \padA
  <>\mp \padA
  <>\mf \padA
  <f aes c'>1\p | <f aes c'>1\pp | r2.
}

contrabass = {
  <>\mp \grind \grind
  \grindBar \grindBar \grindBar
  f,4\p ges,8 f, e,4 f, | f,1\pp | r2.
}

taiko = {
  c4\mf r8 c8 c4 r | c4 r8 c8 c4 r |
  \repeat unfold 24 { c4 r8 c8 c4 r | }
  c4\mp r c r | c4\p r r2 | r2.
}

timpani = \relative c {
  R1*2
  \repeat unfold 3 { R1*3 | c4 c f, r | R1*3 | c'8 c c c f,4 r | }
  R1 | \repeat tremolo 16 f16\pp | r2.
}

\score {
  <<
    \new Staff \with { midiInstrument = "french horn" } { \global \horn }
    \new Staff \with { midiInstrument = "trombone" } { \clef bass \global \trombone }
    \new Staff \with { midiInstrument = "tuba" } { \clef bass \global \tuba }
    \new Staff \with { midiInstrument = "tremolo strings" midiMaximumVolume = #0.6 } { \global \strings }
    \new Staff \with { midiInstrument = "contrabass" } { \clef bass \global \contrabass }
    \new Staff \with { midiInstrument = "taiko drum" midiMaximumVolume = #0.8 } { \clef bass \global \taiko }
    \new Staff \with { midiInstrument = "timpani" midiMaximumVolume = #0.7 } { \clef bass \global \timpani }
  >>
  \midi { }
}
