<?xml version="1.0" encoding="UTF-8"?>
<!-- An order into the data layer's filter, for any market ($fields: the market's table of
     conditions). Every condition that holds a value adds its limits; the marked records of the grid
     are found besides. Values that are no numbers add nothing. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:str="http://exslt.org/strings" extension-element-prefixes="str">
  <xsl:output method="xml" encoding="UTF-8" omit-xml-declaration="yes"/>
  <xsl:variable name="fields" select="/.."/>

  <xsl:template match="/params">
    <xsl:variable name="conditions">
      <xsl:apply-templates select="$fields/field" mode="lim">
        <xsl:with-param name="order" select="."/>
      </xsl:apply-templates>
      <xsl:call-template name="aptp"/>
      <xsl:call-template name="placement"/>
    </xsl:variable>
    <lim>
      <xsl:choose>
        <xsl:when test="marked[@grid = '1']/ruid">
          <limit class="DL.BooleanLimit" op="or">
            <limit class="DL.BooleanLimit" op="and"><xsl:copy-of select="$conditions"/></limit>
            <xsl:for-each select="marked[@grid = '1']/ruid[normalize-space() != '']">
              <limit class="DL.StrLimit" field="{$fields/@ruid}" eq="{normalize-space()}" not-null-meets="1"/>
            </xsl:for-each>
          </limit>
        </xsl:when>
        <xsl:otherwise><xsl:copy-of select="$conditions"/></xsl:otherwise>
      </xsl:choose>
    </lim>
  </xsl:template>

  <xsl:template name="not-null-meets">
    <xsl:param name="order"/>
    <xsl:variable name="switch" select="$order/*[local-name() = $fields/field[@kind = 'null-meets']/@name]"/>
    <xsl:choose>
      <xsl:when test="$switch = '1' or $switch = 'true'">1</xsl:when>
      <xsl:otherwise>0</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="range">
    <xsl:param name="order"/>
    <xsl:param name="class"/>
    <xsl:param name="field"/>
    <xsl:param name="scale" select="1"/>
    <xsl:param name="whole" select="false()"/>
    <xsl:variable name="lo" select="number(translate($order/*[local-name() = concat(current()/@name, '_min')], ',', '.'))"/>
    <xsl:variable name="hi" select="number(translate($order/*[local-name() = concat(current()/@name, '_max')], ',', '.'))"/>
    <xsl:if test="$lo = $lo or $hi = $hi">
      <limit class="{$class}" field="{$field}">
        <xsl:if test="$lo = $lo">
          <xsl:attribute name="min">
            <xsl:choose>
              <xsl:when test="$whole"><xsl:value-of select="format-number(ceiling($lo), '0')"/></xsl:when>
              <xsl:otherwise><xsl:value-of select="format-number($lo * $scale, '0.######')"/></xsl:otherwise>
            </xsl:choose>
          </xsl:attribute>
        </xsl:if>
        <xsl:if test="$hi = $hi">
          <xsl:attribute name="max">
            <xsl:choose>
              <xsl:when test="$whole"><xsl:value-of select="format-number(floor($hi), '0')"/></xsl:when>
              <xsl:otherwise><xsl:value-of select="format-number($hi * $scale, '0.######')"/></xsl:otherwise>
            </xsl:choose>
          </xsl:attribute>
        </xsl:if>
        <xsl:attribute name="not-null-meets">
          <xsl:call-template name="not-null-meets"><xsl:with-param name="order" select="$order"/></xsl:call-template>
        </xsl:attribute>
      </limit>
    </xsl:if>
  </xsl:template>

  <xsl:template match="field[@kind = 'int-range']" mode="lim">
    <xsl:param name="order"/>
    <xsl:call-template name="range">
      <xsl:with-param name="order" select="$order"/>
      <xsl:with-param name="class">DL.IntLimit</xsl:with-param>
      <xsl:with-param name="field" select="@data"/>
      <xsl:with-param name="whole" select="true()"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="field[@kind = 'decimal-range']" mode="lim">
    <xsl:param name="order"/>
    <xsl:call-template name="range">
      <xsl:with-param name="order" select="$order"/>
      <xsl:with-param name="class">DL.FloatLimit</xsl:with-param>
      <xsl:with-param name="field" select="@data"/>
    </xsl:call-template>
  </xsl:template>

  <!-- The price field of the order's currency; the frame may count in thousands. -->
  <xsl:template match="field[@kind = 'price']" mode="lim">
    <xsl:param name="order"/>
    <xsl:variable name="unit" select="string($order/@prc-unit)"/>
    <xsl:call-template name="range">
      <xsl:with-param name="order" select="$order"/>
      <xsl:with-param name="class">DL.FloatLimit</xsl:with-param>
      <xsl:with-param name="field">
        <xsl:choose>
          <xsl:when test="$unit = '1'"><xsl:value-of select="@usd"/></xsl:when>
          <xsl:when test="$unit = '2'"><xsl:value-of select="@eur"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="@rur"/></xsl:otherwise>
        </xsl:choose>
      </xsl:with-param>
      <xsl:with-param name="scale">
        <xsl:choose>
          <xsl:when test="$order/@prc-in-thousand = 'true' or $order/@prc-in-thousand = '1'">1000</xsl:when>
          <xsl:otherwise>1</xsl:otherwise>
        </xsl:choose>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="field[@kind = 'item']" mode="lim">
    <xsl:param name="order"/>
    <xsl:variable name="index" select="number($order/*[local-name() = current()/@name])"/>
    <xsl:copy-of select="item[position() = $index + 1]/*"/>
  </xsl:template>

  <xsl:template match="field[@kind = 'check-list']" mode="lim">
    <xsl:param name="order"/>
    <xsl:variable name="ids" select="translate($order/*[local-name() = current()/@name], ' ', '')"/>
    <xsl:variable name="chosen" select="item[contains(concat(',', $ids, ','), concat(',', @id, ','))]"/>
    <xsl:if test="$chosen">
      <xsl:choose>
        <xsl:when test="@data">
          <limit class="DL.IntSetLimit" field="{@data}" not-null-meets="1">
            <xsl:attribute name="values">
              <xsl:for-each select="$chosen">
                <xsl:if test="position() > 1">,</xsl:if>
                <xsl:value-of select="@id"/>
              </xsl:for-each>
            </xsl:attribute>
          </limit>
        </xsl:when>
        <xsl:otherwise>
          <limit class="DL.BooleanLimit" op="or">
            <xsl:for-each select="$chosen">
              <limit class="DL.BooleanLimit" op="and"><xsl:copy-of select="*"/></limit>
            </xsl:for-each>
          </limit>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:if>
  </xsl:template>

  <xsl:template match="field[@kind = 'flag']" mode="lim">
    <xsl:param name="order"/>
    <xsl:variable name="value" select="$order/*[local-name() = current()/@name]"/>
    <xsl:if test="$value = '1' or $value = 'true'"><xsl:copy-of select="*"/></xsl:if>
  </xsl:template>

  <xsl:template match="field[@kind = 'date']" mode="lim">
    <xsl:param name="order"/>
    <xsl:variable name="since" select="number($order/*[local-name() = current()/@name])"/>
    <xsl:if test="$since = $since">
      <limit class="DL.IntLimit" field="{@data}" min="{format-number($since, '0')}" not-null-meets="1"/>
    </xsl:if>
  </xsl:template>

  <!-- Only what first appeared from the searched date on. -->
  <xsl:template match="field[@kind = 'since']" mode="lim">
    <xsl:param name="order"/>
    <xsl:variable name="value" select="$order/*[local-name() = current()/@name]"/>
    <xsl:variable name="since" select="number($order/*[local-name() = $fields/field[@kind = 'date']/@name])"/>
    <xsl:if test="($value = '1' or $value = 'true') and $since = $since">
      <limit class="DL.IntLimit" field="{@data}" min="{format-number($since, '0')}" not-null-meets="1"/>
    </xsl:if>
  </xsl:template>

  <!-- One text a line (or after "," or ";"); a record passes that holds any of them. -->
  <xsl:template match="field[@kind = 'text']" mode="lim">
    <xsl:param name="order"/>
    <xsl:variable name="field" select="@data"/>
    <xsl:variable name="parts" select="str:tokenize(string($order/*[local-name() = current()/@name]), '&#10;&#13;,;')[normalize-space() != '']"/>
    <xsl:if test="$parts">
      <limit class="DL.BooleanLimit" op="or">
        <xsl:for-each select="$parts">
          <limit class="DL.StrLimit" field="{$field}" eq="{normalize-space()}" eq-subst-pos="-1" not-null-meets="1"/>
        </xsl:for-each>
      </limit>
    </xsl:if>
  </xsl:template>

  <xsl:template match="field" mode="lim"/>
  <!-- lim="0": the order keeps the condition, another layer of the page filters by it. -->
  <xsl:template match="field[@lim = '0']" mode="lim" priority="10"/>

  <!-- The page's kind: 1 flats, 2 rooms; other kinds take both. -->
  <xsl:template name="aptp">
    <xsl:variable name="kind" select="normalize-space(aptp)"/>
    <xsl:if test="$fields/@aptp and ($kind = '1' or $kind = '2')">
      <limit class="DL.IntLimit" field="{$fields/@aptp}" eq="{$kind}" not-null-meets="1"/>
    </xsl:if>
  </xsl:template>

  <!-- A flat at a chosen station, on a chosen street or in a chosen district or town; and in a chosen
       area. -->
  <xsl:template name="placement">
    <xsl:variable name="table" select="$fields/placement"/>
    <xsl:variable name="metro" select="normalize-space(placement/metro/@value)"/>
    <xsl:variable name="street" select="normalize-space(placement/metro/street/@value)"/>
    <xsl:variable name="submoscow" select="normalize-space(placement/submoscow/@value)"/>
    <xsl:variable name="area" select="normalize-space(placement/area)"/>
    <xsl:if test="$table and ($metro != '' or $street != '' or $submoscow != '')">
      <limit class="DL.BooleanLimit" op="or">
        <xsl:if test="$metro != ''">
          <limit class="DL.IntSetLimit" field="{$table/@metro}" values="{$metro}" not-null-meets="1"/>
        </xsl:if>
        <xsl:if test="$street != ''">
          <limit class="DL.IntSetLimit" field="{$table/@street}" values="{$street}" not-null-meets="1"/>
        </xsl:if>
        <xsl:if test="$submoscow != ''">
          <limit class="DL.IntSetLimit" field="{$table/@submoscow}" values="{$submoscow}" not-null-meets="1"/>
        </xsl:if>
      </limit>
    </xsl:if>
    <xsl:if test="$table and $area != ''">
      <limit class="DL.IntSetLimit" field="{$table/@area}" values="{$area}" not-null-meets="1"/>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
